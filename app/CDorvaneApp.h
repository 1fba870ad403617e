// The application: settings identity, start-up and the command line.
#pragma once

#include <QApplication>
#include <QStringList>

class CMainFrame;

class CDorvaneApp : public QApplication {
    Q_OBJECT
public:
    CDorvaneApp(int& argc, char** argv);
    ~CDorvaneApp() override;

    // Creates the main window and processes the command line; false when the
    // program should end at once.
    bool InitInstance();

    CMainFrame* MainFrame() const { return m_mainFrame; }

    // The framework's handling of the command line: with a file argument the
    // document is opened from that file (which sets the title and reads
    // nothing); no image is loaded. False when the file cannot be opened.
    static bool ProcessShellCommand(CMainFrame& frame, const QStringList& arguments);

private:
    CMainFrame* m_mainFrame = nullptr;
};
