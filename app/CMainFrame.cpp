/*
 * Builds the main window around one document and its view. The constructor creates both, then the
 * menus, toolbar, status bar and key-only actions. Each command is a QAction registered under its
 * id by MakeAction, so later code fetches it with Action(id). Menu and toolbar actions call the
 * view's command handlers, and the view signals back when check marks, busy text or a deferred
 * close are due. The frame reads the view's grid flag and batch dialog directly, both to set check
 * marks and to decide whether a close must wait for a running batch.
 */
#include "CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "CAboutDlg.h"
#include "CBatchDlg.h"
#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CommandIds.h"
#include "Prompts.h"

namespace {

// Swallows tooltips: the Batch test button has a status prompt but no tip.
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    // Returning true for ToolTip events consumes them before a tip appears, and every other event
    // passes on. The filter is installed only on the Batch test button. Its action was made
    // without a tip, and Qt would otherwise show the action's text as its tooltip.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    // The icons live in the library's resources, which a static library
    // only brings along when asked.
    Q_INIT_RESOURCE(dorvane);
    setWindowIcon(QIcon(QStringLiteral(":/dorvane.xpm")));
    setMinimumSize(kMinWidth, kMinHeight);

    // The document comes first because the view's constructor takes it. Both are children of the
    // frame, so the frame deletes them.
    m_doc = new CDorvaneDoc(this);
    m_view = new CDorvaneView(m_doc, this);
    setCentralWidget(m_view);

    // The order matters: CreateToolBar looks up actions that CreateMenus made through Action(),
    // which answers nullptr for ids not yet registered.
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateAccelerators();

    connect(m_doc, &CDorvaneDoc::TitleChanged, this, &CMainFrame::ShowTitle);
    connect(m_view, &CDorvaneView::CommandStateChanged, this, &CMainFrame::UpdateCommandUI);
    // Queued, so close() runs from the event loop after the code that emitted the signal has
    // unwound. This matches closeEvent's refusal to close while a run is on the stack.
    connect(m_view, &CDorvaneView::CloseAfterBatchRun, this, &QWidget::close,
            Qt::QueuedConnection);
    connect(m_view, &CDorvaneView::BusyMessage, this, &CMainFrame::ShowBusy);
    // The connections above only report later changes, so the current title and check marks are
    // shown once here.
    ShowTitle(m_doc->GetTitle());
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

// Every action is a child of the frame and is indexed by its id in m_actions. A repeated id
// replaces the map entry, but the earlier action stays alive. An empty tip or icon leaves Qt's
// default for that property.
QAction* CMainFrame::MakeAction(int id, const char* name, const QString& text,
                                const QString& prompt, const QString& tip, const QString& icon)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setData(id);
    action->setStatusTip(prompt);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    m_actions.insert(id, action);
    return action;
}

void CMainFrame::CreateMenus()
{
    QAction* open = MakeAction(ID_FILE_OPEN, "ID_FILE_OPEN", QStringLiteral("&Open..."),
                               QStringLiteral("Open bitmap image filet"), QStringLiteral("Open"),
                               QStringLiteral(":/tool-open.xpm"));
    // Open is the only menu command given a shortcut here; all other keys come from
    // CreateAccelerators.
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* properties =
        MakeAction(ID_PROPERTIES, "ID_PROPERTIES", QStringLiteral("&Properties"),
                   QStringLiteral("Set reader properties"), QStringLiteral("Properties"),
                   QStringLiteral(":/tool-properties.xpm"));
    QAction* read = MakeAction(ID_READ, "ID_READ", QStringLiteral("&Read"),
                               QStringLiteral("Read DM code in image"), QStringLiteral("Read"),
                               QStringLiteral(":/tool-read.xpm"));
    QAction* batch = MakeAction(ID_BATCH_TEST, "ID_BATCH_TEST", QStringLiteral("&Batch test..."),
                                QStringLiteral("Read a batch of codes"), QString(),
                                QStringLiteral(":/tool-batch.xpm"));
    // Checkable so UpdateCommandUI can mirror whether the batch dialog is visible. Triggering
    // toggles the mark itself, and the view's CommandStateChanged then lets UpdateCommandUI set it
    // from the dialog's real state.
    batch->setCheckable(true);
    // Zoom X2 gets no prompt, tip or icon and appears only in the File menu.
    QAction* zoom = MakeAction(ID_ZOOM_X2, "ID_ZOOM_X2", QStringLiteral("Zoom X2"), QString());
    QAction* exit = MakeAction(ID_APP_EXIT, "ID_APP_EXIT", QStringLiteral("E&xit"),
                               QStringLiteral("Quit the application; prompts to save documents"),
                               QStringLiteral("Exit"));
    QAction* grid = MakeAction(ID_SHOW_GRID, "ID_SHOW_GRID", QStringLiteral("&Grid"),
                               QStringLiteral("Show overlay grid"), QStringLiteral("Grid"),
                               QStringLiteral(":/tool-grid.xpm"));
    grid->setCheckable(true);
    QAction* wholeRegion =
        MakeAction(ID_SHOW_WHOLE_REGION, "ID_SHOW_WHOLE_REGION", QStringLiteral("Whole Image &Region"),
                   QStringLiteral("Read the whole image: the region of interest covers it again "
                                  "(or double-click the image)"));
    QAction* about = MakeAction(
        ID_APP_ABOUT, "ID_APP_ABOUT", QStringLiteral("&About Dorvane..."),
        QStringLiteral("Display program information, version number and copyright"),
        QStringLiteral("About"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(open);
    file->addAction(properties);
    file->addAction(read);
    file->addAction(batch);
    file->addSeparator();
    file->addAction(zoom);
    file->addSeparator();
    file->addAction(exit);
    QMenu* show = menuBar()->addMenu(QStringLiteral("&Show"));
    show->addAction(grid);
    show->addAction(wholeRegion);
    menuBar()->addMenu(QStringLiteral("&Help"))->addAction(about);

    // Every command except Exit and About goes straight to the view's handler. Exit calls close(),
    // so it also passes through closeEvent's batch check.
    connect(open, &QAction::triggered, m_view, &CDorvaneView::OnFileOpen);
    connect(properties, &QAction::triggered, m_view, &CDorvaneView::OnProperties);
    connect(read, &QAction::triggered, m_view, &CDorvaneView::OnRead);
    connect(batch, &QAction::triggered, m_view, &CDorvaneView::OnBatchTest);
    connect(zoom, &QAction::triggered, m_view, &CDorvaneView::OnZoomX2);
    connect(grid, &QAction::triggered, m_view, &CDorvaneView::OnShowGrid);
    connect(wholeRegion, &QAction::triggered, m_view, &CDorvaneView::OnResetRegion);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(about, &QAction::triggered, this, &CMainFrame::OnAppAbout);
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar"));
    m_wndToolBar->setProperty("controlId", AFX_IDW_TOOLBAR);
    m_wndToolBar->setIconSize(QSize(16, 15));
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar->addAction(Action(ID_FILE_OPEN));
    m_wndToolBar->addAction(Action(ID_BATCH_TEST));
    m_wndToolBar->addSeparator();
    m_wndToolBar->addAction(Action(ID_PROPERTIES));
    m_wndToolBar->addAction(Action(ID_READ));
    m_wndToolBar->addAction(Action(ID_SHOW_GRID));
    // widgetForAction only finds the button once the action has been added above. The filter is
    // parented to the button and is deleted with it.
    if (QWidget* button = m_wndToolBar->widgetForAction(Action(ID_BATCH_TEST)))
        button->installEventFilter(new NoToolTip(button));
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateStatusBar()
{
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setProperty("controlId", AFX_IDW_STATUS_BAR);
    // A normal widget shows whenever no prompt is up, like an idle text.
    m_wndStatusBar->addWidget(new QLabel(QStringLiteral("Ready")), 1);
    // The key indicators have no portable key state to show; they stay
    // greyed as when the keys are off.
    for (const char* key : {"CAP", "NUM", "SCRL"}) {
        auto* indicator = new QLabel(QString::fromLatin1(key));
        indicator->setEnabled(false);
        m_wndStatusBar->addPermanentWidget(indicator);
    }
    setStatusBar(m_wndStatusBar);
}

void CMainFrame::CreateAccelerators()
{
    struct Key {
        int id;
        const char* name;
        QList<QKeySequence> keys;
    };
    // Undo and the clipboard commands each accept two key sequences, and either one triggers the
    // same action.
    const Key keys[] = {
        {ID_FILE_NEW, "ID_FILE_NEW", {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {ID_FILE_SAVE, "ID_FILE_SAVE", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {ID_FILE_PRINT, "ID_FILE_PRINT", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {ID_EDIT_UNDO, "ID_EDIT_UNDO",
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {ID_EDIT_CUT, "ID_EDIT_CUT",
         {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {ID_EDIT_COPY, "ID_EDIT_COPY",
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {ID_EDIT_PASTE, "ID_EDIT_PASTE",
         {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {ID_NEXT_PANE, "ID_NEXT_PANE", {QKeySequence(Qt::Key_F6)}},
        {ID_PREV_PANE, "ID_PREV_PANE", {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
    };
    for (const Key& key : keys) {
        QAction* action = MakeAction(key.id, key.name, QString(), QString());
        action->setShortcuts(key.keys);
        // Added to the frame instead of a menu, so the shortcut works anywhere in the window even
        // though no menu or toolbar shows the action.
        addAction(action);  // reachable by key only
    }
    // Only New and Save are connected. Action() finds them because the loop above has just
    // registered them.
    connect(Action(ID_FILE_NEW), &QAction::triggered, m_doc, &CDorvaneDoc::OnNewDocument);
    connect(Action(ID_FILE_SAVE), &QAction::triggered, m_doc, &CDorvaneDoc::OnFileSave);
    // Print, the edit commands and the pane keys have no handler: nothing.
}

void CMainFrame::UpdateCommandUI()
{
    // Reads the view's public state directly: a nonzero m_showGrid means checked.
    Action(ID_SHOW_GRID)->setChecked(m_view->m_showGrid != 0);
    // Checked while the batch dialog is visible, whether or not a run is in progress.
    Action(ID_BATCH_TEST)->setChecked(m_view->m_batchDlg.isVisible());
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    Prompts::Current().Exec(about);
}

void CMainFrame::ShowBusy(const QString& text)
{
    // An empty text marks the end of the long operation and removes its message.
    if (text.isEmpty())
        m_wndStatusBar->clearMessage();
    else
        m_wndStatusBar->showMessage(text);
    // The operation holds the event loop: paint the text now.
    m_wndStatusBar->repaint();
}

void CMainFrame::ShowTitle(const QString& title)
{
    // The document's title is shown with the program name appended.
    setWindowTitle(title + QStringLiteral(" - Dorvane"));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A batch run is on the call stack below us while it dispatches events:
    // end it first and close once it has returned.
    if (m_view->m_batchDlg.m_running) {
        // Asks the run to stop and refuses this close. Once the run has returned, the view emits
        // CloseAfterBatchRun, and the queued connection calls close() again, this time with
        // m_running false.
        m_view->m_batchDlg.RequestStop(true);
        event->ignore();
        return;
    }
    // With no run in progress, the batch dialog is hidden and the normal close proceeds.
    m_view->m_batchDlg.hide();
    QMainWindow::closeEvent(event);
}
