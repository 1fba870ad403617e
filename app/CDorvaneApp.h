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

    // The command line: a new document, and the image named by the first
    // argument, if any, loaded into the view (and added to the recent-file
    // list). A file that cannot be loaded is reported as File > Open reports
    // it. False only when the document cannot be created.
    static bool ProcessShellCommand(CMainFrame& frame, const QStringList& arguments);

private:
    CMainFrame* m_mainFrame = nullptr;
};
