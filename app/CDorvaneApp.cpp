#include "CDorvaneApp.h"

#include <QFileInfo>

#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CMainFrame.h"
#include "RecentFiles.h"

CDorvaneApp::CDorvaneApp(int& argc, char** argv) : QApplication(argc, argv) {}

CDorvaneApp::~CDorvaneApp()
{
    delete m_mainFrame;
}

bool CDorvaneApp::InitInstance()
{
    // Settings (the recent-file list) live under Quenmoor/Dorvane.
    setOrganizationName(QStringLiteral("Quenmoor"));
    setApplicationName(QStringLiteral("Dorvane"));
    setApplicationDisplayName(QStringLiteral("Dorvane"));

    m_mainFrame = new CMainFrame;
    // A usable first size; the window manager places the window.
    m_mainFrame->resize(800, 600);
    if (!ProcessShellCommand(*m_mainFrame, arguments().mid(1)))
        return false;
    m_mainFrame->show();
    return true;
}

bool CDorvaneApp::ProcessShellCommand(CMainFrame& frame, const QStringList& arguments)
{
    if (!frame.GetActiveDocument()->OnNewDocument())
        return false;
    if (arguments.isEmpty())
        return true;
    // An image named on the command line (a file manager's "open with") is
    // loaded and shown as File > Open shows it; one that cannot be loaded
    // gets File > Open's message and the program stays up with an empty view.
    const QString& path = arguments.first();
    if (frame.GetActiveView()->OpenImage(path) >= 0)
        RecentFiles::Add(QFileInfo(path).absoluteFilePath());
    return true;
}
