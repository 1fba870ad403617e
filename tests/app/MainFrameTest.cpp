// The main window: menus, toolbar, keys, status prompts, size limit, title
// and the document commands.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include "CAboutDlg.h"
#include "CDorvaneApp.h"
#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "DialogUnits.h"
#include "FakePrompts.h"
#include "ImageLoader.h"
#include "RecentFiles.h"
#include "ResultTexts.h"
#include "TestImages.h"

// Each test slot builds its own CMainFrame, so no window state passes from one test to the next;
// only QSettings, where the recent-file list lives, is shared across slots.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test slot. A QSettings built with no arguments uses the organization
    // and application names set here, so they must be set before the clear below; otherwise the
    // clear would act on a different store.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quenmoor"));
        QCoreApplication::setApplicationName(QStringLiteral("Dorvane"));
        // Starts from empty settings, so entries left by earlier runs cannot change what the tests
        // read back.
        QSettings().clear();
    }

    // Walks the menu bar in order and checks each menu's title and items against the table. An
    // extra, missing or reordered entry fails on a size or text comparison.
    void menusItemsAndKeysInOrder()
    {
        CMainFrame frame;
        struct Item {
            QString text;  // "" for a separator
            int id;
            QString key;
        };
        // Ampersands mark mnemonic letters in Qt action text, so they are compared literally.
        const QList<QPair<QString, QList<Item>>> expected = {
            {"&File",
             {{"&Open...", ID_FILE_OPEN, "Ctrl+O"},
              {"&Properties", ID_PROPERTIES, ""},
              {"&Read", ID_READ, ""},
              {"&Batch test...", ID_BATCH_TEST, ""},
              {"", 0, ""},
              {"Zoom X2", ID_ZOOM_X2, ""},
              {"", 0, ""},
              {"E&xit", ID_APP_EXIT, ""}}},
            {"&Show", {{"&Grid", ID_SHOW_GRID, ""}, {"Whole Image &Region", ID_SHOW_WHOLE_REGION, ""}}},
            {"&Help", {{"&About Dorvane...", ID_APP_ABOUT, ""}}},
        };
        const QList<QAction*> menus = frame.menuBar()->actions();
        QCOMPARE(menus.size(), expected.size());
        for (int m = 0; m < menus.size(); ++m) {
            QCOMPARE(menus[m]->text(), expected[m].first);
            const QList<QAction*> items = menus[m]->menu()->actions();
            QCOMPARE(items.size(), expected[m].second.size());
            for (int i = 0; i < items.size(); ++i) {
                const Item& want = expected[m].second[i];
                // An empty text in the table stands for a separator. Separators carry no id or
                // key, so the remaining checks are skipped for them.
                if (want.text.isEmpty()) {
                    QVERIFY(items[i]->isSeparator());
                    continue;
                }
                QCOMPARE(items[i]->text(), want.text);
                // Each action carries its command id in its data. Comparing it ties the visible
                // entry to the command it sends.
                QCOMPARE(items[i]->data().toInt(), want.id);
                // An empty expected key means the item has no shortcut at all, because an empty
                // QKeySequence prints as an empty string.
                QCOMPARE(items[i]->shortcut().toString(), want.key);
                // Every listed item must be enabled on a fresh window that holds no image.
                QVERIFY(items[i]->isEnabled());
            }
        }
    }

    void toolbarButtonsInOrder()
    {
        CMainFrame frame;
        QCOMPARE(frame.ToolBar()->iconSize(), QSize(16, 15));
        QList<int> ids;
        for (QAction* action : frame.ToolBar()->actions()) {
            // Separators are recorded as 0, so the break between Batch test and Properties is part
            // of the compared order.
            ids << (action->isSeparator() ? 0 : action->data().toInt());
            // Every real button needs an icon. On failure, the object name is printed to identify
            // the action.
            if (!action->isSeparator())
                QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        }
        QCOMPARE(ids, (QList<int>{ID_FILE_OPEN, ID_BATCH_TEST, 0, ID_PROPERTIES, ID_READ,
                                  ID_SHOW_GRID}));
    }

    void statusPromptsAndTips_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("tip");
        QTest::newRow("open") << ID_FILE_OPEN << "Open bitmap image filet" << "Open";
        QTest::newRow("read") << ID_READ << "Read DM code in image" << "Read";
        QTest::newRow("properties") << ID_PROPERTIES << "Set reader properties" << "Properties";
        QTest::newRow("grid") << ID_SHOW_GRID << "Show overlay grid" << "Grid";
        QTest::newRow("about") << ID_APP_ABOUT
                               << "Display program information, version number and copyright"
                               << "About";
        QTest::newRow("exit") << ID_APP_EXIT << "Quit the application; prompts to save documents"
                              << "Exit";
    }
    // Data-driven test: it runs once per row above and checks one action's status-bar prompt and
    // its tooltip.
    void statusPromptsAndTips()
    {
        QFETCH(int, id);
        QFETCH(QString, prompt);
        QFETCH(QString, tip);
        CMainFrame frame;
        QCOMPARE(frame.Action(id)->statusTip(), prompt);
        QCOMPARE(frame.Action(id)->toolTip(), tip);
    }

    // Reading toolTip() from the action cannot tell whether a tip is set, because QAction falls
    // back to its text when none is. The test therefore asks the toolbar button itself to show its
    // tip.
    void batchButtonHasPromptButNoTip()
    {
        CMainFrame frame;
        // The frame must be shown so the buttons have screen positions for mapToGlobal and a
        // tooltip can become visible.
        frame.show();
        QCOMPARE(frame.Action(ID_BATCH_TEST)->statusTip(), QStringLiteral("Read a batch of codes"));
        auto tipOf = [&frame](int id) {
            QWidget* button = frame.ToolBar()->widgetForAction(frame.Action(id));
            // Hides any tip left from an earlier call, so isVisible reflects only this event.
            QToolTip::hideText();
            // Sends the help event that hovering the mouse at a point inside the button would
            // produce.
            QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(button, &tip);
            // When no tip appears the result is an empty string, which is what the batch button
            // must give.
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipOf(ID_BATCH_TEST), QString());
        QCOMPARE(tipOf(ID_FILE_OPEN), QStringLiteral("Open"));
    }

    void idleTextAndKeyIndicators()
    {
        CMainFrame frame;
        QStringList texts;
        // findChildren returns the labels in creation order, so the idle text must come first,
        // followed by the three key indicators.
        for (QLabel* label : frame.statusBar()->findChildren<QLabel*>())
            texts << label->text();
        QCOMPARE(texts, (QStringList{"Ready", "CAP", "NUM", "SCRL"}));
    }

    void acceleratorsReachTheirCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("new") << ID_FILE_NEW << QStringList{"Ctrl+N"};
        QTest::newRow("save") << ID_FILE_SAVE << QStringList{"Ctrl+S"};
        QTest::newRow("print") << ID_FILE_PRINT << QStringList{"Ctrl+P"};
        QTest::newRow("undo") << ID_EDIT_UNDO << QStringList{"Ctrl+Z", "Alt+Backspace"};
        QTest::newRow("cut") << ID_EDIT_CUT << QStringList{"Ctrl+X", "Shift+Del"};
        QTest::newRow("copy") << ID_EDIT_COPY << QStringList{"Ctrl+C", "Ctrl+Ins"};
        QTest::newRow("paste") << ID_EDIT_PASTE << QStringList{"Ctrl+V", "Shift+Ins"};
        QTest::newRow("next pane") << ID_NEXT_PANE << QStringList{"F6"};
        QTest::newRow("previous pane") << ID_PREV_PANE << QStringList{"Shift+F6"};
    }
    // These commands have shortcuts but no menu or toolbar entry.
    void acceleratorsReachTheirCommands()
    {
        QFETCH(int, id);
        QFETCH(QStringList, keys);
        CMainFrame frame;
        QAction* action = frame.Action(id);
        QVERIFY(action);
        QStringList actual;
        // shortcuts() lists keys in the order they were set, so the primary key comes before its
        // alternative.
        for (const QKeySequence& key : action->shortcuts())
            actual << key.toString();
        QCOMPARE(actual, keys);
        // A shortcut only fires when its action belongs to a widget. With no menu to hold these
        // actions, they must be added to the window itself.
        QVERIFY(frame.actions().contains(action));  // live in the window, not in a menu
    }

    // Each axis is clamped separately. For example, 20 x 500 becomes 140 x 500 and 500 x 20
    // becomes 500 x 180, while the axis that is already large enough keeps its value.
    void neverSmallerThanTheLimit()
    {
        CMainFrame frame;
        frame.resize(400, 300);
        frame.resize(20, 500);
        QCOMPARE(frame.size(), QSize(CMainFrame::kMinWidth, 500));
        frame.resize(500, 20);
        QCOMPARE(frame.size(), QSize(500, CMainFrame::kMinHeight));
        // Pins the limit values themselves, so a change to a constant cannot pass unnoticed.
        QCOMPARE(CMainFrame::kMinWidth, 140);
        QCOMPARE(CMainFrame::kMinHeight, 180);
    }

    void startsUntitledAndTakesTheCommandLineFile()
    {
        TestImages images;
        const QString path = images.Grey("given.png", 30, 20);
        CMainFrame untitled;
        // With no arguments, processing still succeeds and leaves an untitled document.
        QVERIFY(CDorvaneApp::ProcessShellCommand(untitled, {}));
        QCOMPARE(untitled.windowTitle(), QStringLiteral("Untitled - Dorvane"));

        // The image named on the command line is loaded and shown.
        CMainFrame frame;
        // Gives the view a known size before loading, so the grabbed view has a middle pixel to
        // check.
        frame.resize(300, 300);
        QVERIFY(CDorvaneApp::ProcessShellCommand(frame, {path}));
        QCOMPARE(frame.windowTitle(), QStringLiteral("given.png - Dorvane"));
        CDorvaneView* view = frame.GetActiveView();
        QCOMPARE(view->m_image.width, 30);
        QCOMPARE(view->m_image.height, 20);
        frame.show();
        const QImage shot = view->grab().toImage();
        // The middle pixel must have the expected grey, which shows the image is actually painted
        // and not only loaded.
        QCOMPARE(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(200, 200, 200));
        // The recent list stores absolute paths, so the comparison uses absoluteFilePath.
        QCOMPARE(RecentFiles::Load().value(0), QFileInfo(path).absoluteFilePath());

        // One that cannot be loaded: File > Open's message, and the program goes on.
        for (const QString& bad : {images.Path("absent.png"), images.NotAnImage("text.png")}) {
            // FakePrompts installs itself for its lifetime, so the failure box is recorded instead
            // of shown. It is recreated on each pass, so messages holds only this file's text.
            FakePrompts prompts;
            CMainFrame missing;
            // Processing still returns true after a failed load, so startup goes on.
            QVERIFY(CDorvaneApp::ProcessShellCommand(missing, {bad}));
            QCOMPARE(prompts.messages, QStringList{LoadFailedText(dorvane::kLoadFailed)});
            QCOMPARE(missing.windowTitle(), QStringLiteral("Invalid Image - Dorvane"));
            QVERIFY(missing.GetActiveView()->m_image.IsEmpty());
        }
    }

    // Trace: adding f1 to f5 keeps the four newest, giving f5, f4, f3, f2. Adding f3 again moves
    // it to the front instead of duplicating it, giving f3, f5, f4, f2.
    void recentFilesKeepFourNewestFirst()
    {
        QSettings().clear();
        for (int i = 1; i <= 5; ++i)
            RecentFiles::Add(QStringLiteral("/f%1").arg(i));
        RecentFiles::Add(QStringLiteral("/f3"));
        QCOMPARE(RecentFiles::Load(), (QStringList{"/f3", "/f5", "/f4", "/f2"}));
        // Reads the store with explicit names, which pins the group "Recent File List" and the
        // one-based key File1 that holds the newest entry.
        QCOMPARE(QSettings(QStringLiteral("Quenmoor"), QStringLiteral("Dorvane"))
                     .value(QStringLiteral("Recent File List/File1"))
                     .toString(),
                 QStringLiteral("/f3"));
    }

    // File > New resets only the title; the loaded image and the region stay as they were.
    void newDocumentKeepsTheImage()
    {
        TestImages images;
        CMainFrame frame;
        CDorvaneView* view = frame.GetActiveView();
        // A return value of 0 means the load succeeded.
        QCOMPARE(view->LoadImageFile(images.Grey("shown.png", 64, 48)), 0);
        // The third value, 30, is read back below as right, proving the region survived New.
        view->m_roi = {5, 6, 30, 40};
        QCOMPARE(frame.windowTitle(), QStringLiteral("shown.png - Dorvane"));
        frame.Action(ID_FILE_NEW)->trigger();
        QCOMPARE(frame.windowTitle(), QStringLiteral("Untitled - Dorvane"));
        QCOMPARE(view->m_image.width, 64);
        QCOMPARE(view->m_roi.right, 30);
    }

    // Ctrl+S used to propose the image's own name and, answered with Yes,
    // left the image at 0 bytes. The document holds no data: nothing is
    // asked, nothing is written, and the user is told.
    void saveWritesNothingAndKeepsTheImage()
    {
        TestImages images;
        const QString opened = images.Grey("opened.png", 10, 10);
        QFile original(opened);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        QVERIFY(!bytes.isEmpty());
        CMainFrame frame;
        QVERIFY(CDorvaneApp::ProcessShellCommand(frame, {opened}));
        FakePrompts prompts;
        // If Save asked for a name, it would take these answers and overwrite the image or create
        // the second file. Since it asks nothing, both are left untouched.
        prompts.saveAnswers << opened << images.Path("saved.dorva");   // what a user would have answered
        frame.Action(ID_FILE_SAVE)->trigger();
        frame.Action(ID_FILE_SAVE)->trigger();
        QCOMPARE(prompts.savePrompts, QStringList());
        // Each trigger gives exactly one message and nothing else.
        QCOMPARE(prompts.messages, QStringList(2, CDorvaneDoc::NothingToSaveText()));
        QFile after(opened);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        QVERIFY(!QFileInfo::exists(images.Path("saved.dorva")));
        QCOMPARE(frame.windowTitle(), QStringLiteral("opened.png - Dorvane"));
        QCOMPARE(frame.GetActiveView()->m_image.width, 10);
    }

    void gridAndBatchCheckMarksFollowTheirState()
    {
        // Catches any prompt the commands raise, so the test never blocks on a modal box.
        FakePrompts prompts;
        CMainFrame frame;
        CDorvaneView* view = frame.GetActiveView();
        QAction* grid = frame.Action(ID_SHOW_GRID);
        QAction* batch = frame.Action(ID_BATCH_TEST);
        QVERIFY(!grid->isChecked());
        grid->trigger();
        QVERIFY(grid->isChecked());
        QCOMPARE(view->m_showGrid, 1);
        grid->trigger();
        QVERIFY(!grid->isChecked());
        QCOMPARE(view->m_showGrid, 0);

        QVERIFY(!batch->isChecked());
        batch->trigger();
        // Batch test shows the dialog without running it modally, so it is visible while the test
        // goes on.
        QVERIFY(view->m_batchDlg.isVisible());
        QVERIFY(batch->isChecked());
        // The check mark follows the dialog's visibility, not the number of triggers.
        batch->trigger();  // showing again keeps it shown and checked
        QVERIFY(batch->isChecked());
        view->m_batchDlg.reject();  // Escape hides it
        QVERIFY(!batch->isChecked());
    }

    void aboutBox()
    {
        FakePrompts prompts;
        QString title;
        QStringList texts;
        // The hook reads the dialog while Exec has it, before the command returns. Returning
        // Accepted stands for the user closing it with OK.
        prompts.onExec = [&](QDialog& dialog) {
            title = dialog.windowTitle();
            for (QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text();
            return int(QDialog::Accepted);
        };
        CMainFrame frame;
        frame.Action(ID_APP_ABOUT)->trigger();
        // Exactly one modal run per About command.
        QCOMPARE(prompts.execCount, 1);
        QCOMPARE(title, QStringLiteral("About Dorvane"));
        QVERIFY(texts.contains(
            QStringLiteral("Dorvane Version 1.4\n \nData Matrix ECC200 code reader evaluation")));
    }

    // The About texts are measured in the dialog's real font: none is cut.
    void aboutTextsFit()
    {
        FakePrompts prompts;
        QStringList cut;
        prompts.onExec = [&](QDialog& dialog) {
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                // size(0, text) measures every line of a label's text, so multi-line labels are
                // judged by their full height.
                const QSize need = QFontMetrics(label->font()).size(0, label->text());
                // A label counts as cut if it is narrower or shorter than its text needs, or if it
                // extends past the dialog.
                if (label->width() < need.width() || label->height() < need.height()
                    || !dialog.rect().contains(label->geometry()))
                    cut << label->text();
            }
            return int(QDialog::Accepted);
        };
        CMainFrame frame;
        frame.Action(ID_APP_ABOUT)->trigger();
        QCOMPARE(prompts.execCount, 1);
        QCOMPARE(cut, QStringList());
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
