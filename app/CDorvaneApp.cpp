#include "CDorvaneApp.h"

#include <QMessageBox>

#include "CDorvaneDoc.h"
#include "CMainFrame.h"
#include "Prompts.h"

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
    CDorvaneDoc* doc = frame.GetActiveDocument();
    if (arguments.isEmpty())
        return doc->OnNewDocument();
    const QString& path = arguments.first();
    if (doc->OnOpenDocument(path))
        return true;
    Prompts::Current().Message(nullptr, QMessageBox::Warning,
                               QStringLiteral("Cannot open the file %1.").arg(path));
    return false;
}
