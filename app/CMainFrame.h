// The main window: menu, toolbar, status bar and the view in the middle.
#pragma once

#include <QHash>
#include <QMainWindow>

class CDorvaneDoc;
class CDorvaneView;
class QAction;
class QStatusBar;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The frame is never narrower or lower than this, whichever side the
    // user drags.
    static constexpr int kMinWidth = 140;
    static constexpr int kMinHeight = 180;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CDorvaneView* GetActiveView() const { return m_view; }
    CDorvaneDoc* GetActiveDocument() const { return m_doc; }
    // The action carrying a command id, or nullptr.
    QAction* Action(int commandId) const { return m_actions.value(commandId); }
    QToolBar* ToolBar() const { return m_wndToolBar; }

    // Brings the check marks of Grid and Batch test up to date.
    void UpdateCommandUI();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* MakeAction(int id, const char* name, const QString& text, const QString& prompt,
                        const QString& tip = QString(), const QString& icon = QString());
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateAccelerators();
    void OnAppAbout();
    void ShowTitle(const QString& title);
    void ShowBusy(const QString& text);

    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    CDorvaneDoc* m_doc = nullptr;
    CDorvaneView* m_view = nullptr;
    QHash<int, QAction*> m_actions;
};
