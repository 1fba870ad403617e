// The batch dialog: adding files, the run and its tree, stopping, removing,
// loading by selection, safety while a run dispatches events, and the
// results file.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "CBatchDlg.h"
#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "DialogUnits.h"
#include "FakePrompts.h"
#include "TestImages.h"

namespace {

const QString kCorpus = QDir::cleanPath(QStringLiteral(DORVANE_SHARED_DIR "/corpus/datamatrix-1"));
const QString kExamples = QDir::cleanPath(QStringLiteral(DORVANE_SOURCE_DIR "/examples"));

struct Fixture {
    FakePrompts prompts;
    CMainFrame frame;
    CDorvaneView& view = *frame.GetActiveView();
    CBatchDlg& dlg = view.m_batchDlg;
    QTreeWidget& tree = *dlg.m_tree;
    TestImages images;

    Fixture() { view.m_timeout = 500; }
    void Add(const QStringList& paths)
    {
        prompts.openFilesAnswers << paths;
        dlg.OnAdd();
    }
    QList<int> Icons(const QTreeWidgetItem* item) const
    {
        return {item->data(0, CBatchDlg::kIconRole).toInt(),
                item->data(0, CBatchDlg::kSelectedIconRole).toInt()};
    }
    QByteArray Save()
    {
        const QString path = images.Path(QStringLiteral("out.csv"));
        prompts.saveAnswers << path;
        dlg.OnSaveCsv();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
};

QString Escaped(const QString& text)
{
    return QRegularExpression::escape(text);
}

// One results line of a read without a decoded text: no module size and no
// angle (none was measured in this picture), its time and count free.
QString NoReadLine(const QString& folder, const QString& file)
{
    return QStringLiteral("\"%1\",\"%2\",Result , No Read,Module Size , \\(0x0\\),"
                          "Read Time , \\d+\\.\\d{3},Angle , 0\\.0,Error bits corrected , -?\\d+,"
                          "Module Size , 6,Contrast , 20,\r\n")
        .arg(Escaped(folder), Escaped(file));
}

}  // namespace

class BatchTest : public QObject {
    Q_OBJECT
private slots:
    void addMakesFolderAndFileItems()
    {
        Fixture f;
        f.Add({kCorpus + "/C40.png", kCorpus + "/X12.png", kCorpus + "/GUID.png"});
        f.Add({kCorpus + "/EDIFACT.png"});
        f.prompts.openFilesAnswers << QStringList();  // cancelled
        f.dlg.OnAdd();
        QCOMPARE(f.tree.topLevelItemCount(), 2);
        const QTreeWidgetItem* several = f.tree.topLevelItem(0);
        QCOMPARE(several->text(0), kCorpus);
        QCOMPARE(f.Icons(several), (QList<int>{0, 1}));
        QVERIFY(several->isExpanded());
        QStringList names;
        for (int i = 0; i < several->childCount(); ++i) {
            names << several->child(i)->text(0);
            QCOMPARE(f.Icons(several->child(i)), (QList<int>{2, 2}));
        }
        QCOMPARE(names, (QStringList{"C40.png", "X12.png", "GUID.png"}));
        // One file: its folder keeps the separator at the end.
        QCOMPARE(f.tree.topLevelItem(1)->text(0), kCorpus + "/");
        QCOMPARE(f.prompts.openFilters.value(0).section(u'(', 0, 0), QStringLiteral("All Image Files "));
    }

    void addRefusesASelectionTooLongForTheBuffer()
    {
        Fixture f;
        QStringList paths;
        for (int i = 0; i < 300; ++i)
            paths << QStringLiteral("/data/%1.png").arg(QString(100, QChar(u'a' + i % 26)) + QString::number(i));
        f.Add(paths);
        QCOMPARE(f.tree.topLevelItemCount(), 0);
        QCOMPARE(f.prompts.messages.size(), 1);
    }

    void runFillsTheTreeAndTheResultsFile()
    {
        Fixture f;
        const QString blank = f.images.Grey(QStringLiteral("blank.png"), 60, 60);
        // The project's own pictures: a rendered symbol, a file that is no
        // image, a rectangular symbol.
        const QString own = QFileInfo(f.images.Symbol(QStringLiteral("C40.png"),
                                                      dmtest::BuildAsciiSymbol("C40 TEXT 123")))
                                .absolutePath();
        f.images.NotAnImage(QStringLiteral("C40.txt"));
        f.images.Symbol(QStringLiteral("abcd-18x8.png"), dmtest::BuildAsciiSymbol("abcd", 25));
        f.Add({own + "/C40.png", own + "/C40.txt", own + "/abcd-18x8.png"});
        f.Add({kExamples + "/hello.png", kExamples + "/latin1-4bit.bmp"});
        f.Add({blank});
        f.dlg.OnStartStop();
        QCOMPARE(f.dlg.m_startButton->text(), QStringLiteral("Start"));
        QCOMPARE(f.dlg.m_running, 0);

        const QTreeWidgetItem* corpus = f.tree.topLevelItem(0);
        const QTreeWidgetItem* examples = f.tree.topLevelItem(1);
        const QTreeWidgetItem* unloadable = corpus->child(1);
        QCOMPARE(f.Icons(unloadable), (QList<int>{5, 5}));
        QCOMPARE(unloadable->childCount(), 0);

        const QRegularExpression detail(QStringLiteral(
            "^(Module Size = \\(\\d+x\\d+\\)|Read Time = \\d+\\.\\d{3}|Angle = \\d+\\.\\d|"
            "Error bits corrected = -?\\d+|Module Size = 6|Contrast = 20)$"));
        for (const QTreeWidgetItem* file : {corpus->child(0), corpus->child(2), examples->child(0),
                                            examples->child(1), f.tree.topLevelItem(2)->child(0)}) {
            QCOMPARE(file->childCount(), 1);
            const QTreeWidgetItem* result = file->child(0);
            QCOMPARE(f.Icons(result), (QList<int>{3, 3}));
            QVERIFY(file->isExpanded());
            const QVariant decoded = result->data(0, CBatchDlg::kDecodedRole);
            if (decoded.isValid()) {
                QCOMPARE(f.Icons(file), (QList<int>{6, 6}));
                QCOMPARE(result->text(0),
                         "Result = \"" + QString::fromLatin1(decoded.toByteArray()) + "\"");
            } else {
                QCOMPARE(f.Icons(file), (QList<int>{7, 7}));
                QCOMPARE(result->text(0), QStringLiteral("Result = No Read"));
            }
            QCOMPARE(result->childCount(), 6);
            QStringList prefixes;
            for (int d = 0; d < 6; ++d) {
                QVERIFY2(detail.match(result->child(d)->text(0)).hasMatch(),
                         qPrintable(result->child(d)->text(0)));
                QCOMPARE(f.Icons(result->child(d)), (QList<int>{0, 0}));
                prefixes << result->child(d)->text(0).section(u'=', 0, 0);
            }
            QCOMPARE(prefixes, (QStringList{"Module Size ", "Read Time ", "Angle ",
                                            "Error bits corrected ", "Module Size ", "Contrast "}));
        }
        // The examples decode to their messages, byte for byte.
        for (int i = 0; i < 2; ++i) {
            QFile expected(kExamples + "/" + examples->child(i)->text(0).section(u'.', 0, 0) + ".txt");
            QVERIFY(expected.open(QIODevice::ReadOnly));
            QCOMPARE(examples->child(i)->child(0)->data(0, CBatchDlg::kDecodedRole).toByteArray(),
                     expected.readAll());
        }
        QCOMPARE(f.Icons(f.tree.topLevelItem(2)->child(0)), (QList<int>{7, 7}));
        // The view ends on the last file read.
        QCOMPARE(f.view.GetDocument()->GetTitle(), QStringLiteral("blank.png"));

        // The results file: one line per file item, every "=" of the tree's
        // lines as ","; a text with a comma is quoted as a whole.
        const QString details = QStringLiteral(
            "Module Size , \\(\\d+x\\d+\\),Read Time , \\d+\\.\\d{3},Angle , \\d+\\.\\d,"
            "Error bits corrected , -?\\d+,Module Size , 6,Contrast , 20,\r\n");
        QCOMPARE(corpus->child(0)->child(0)->data(0, CBatchDlg::kDecodedRole).toByteArray(),
                 QByteArray("C40 TEXT 123"));
        QCOMPARE(corpus->child(2)->child(0)->data(0, CBatchDlg::kDecodedRole).toByteArray(), QByteArray("abcd"));
        auto corpusLine = [&](const QTreeWidgetItem* file) {
            const QVariant decoded = file->child(0)->data(0, CBatchDlg::kDecodedRole);
            if (!decoded.isValid())
                return NoReadLine(own, file->text(0));
            const QString text = QString::fromLatin1(decoded.toByteArray());
            [&] { QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[\",\r\n]")))); }();
            return Escaped("\"" + own + "\",\"" + file->text(0) + "\",Result , \"" + text + "\",") +
                   details;
        };
        const QString expected =
            "^" + corpusLine(corpus->child(0)) + Escaped("\"" + own + "\",\"C40.txt\",\r\n") +
            corpusLine(corpus->child(2)) +
            Escaped("\"" + kExamples + "\",\"hello.png\",Result ,\" \"\"Hello, Dorvane!\"\"\",") + details +
            Escaped("\"" + kExamples + "\",\"latin1-4bit.bmp\",Result , \"Gr\u00fc\u00dfe aus K\u00f6ln\",") + details +
            NoReadLine(QFileInfo(blank).absolutePath() + "/", "blank.png") + "$";
        const QByteArray csv = f.Save();
        QVERIFY2(QRegularExpression(expected).match(QString::fromLatin1(csv)).hasMatch(), csv.constData());
    }

    // The shared corpus, where it is present (CI): a batch run over its
    // first folder gives no wrong text (every decoded text is the bytes of
    // the picture's .txt file); the desktop program's reader (the classic
    // chain) reads only some of these real pictures.
    void runReadsTheSharedCorpus()
    {
        if (!QFileInfo(kCorpus).isDir())
            QSKIP(qPrintable(QStringLiteral("needs the shared corpus at %1").arg(kCorpus)));
        Fixture f;
        QStringList paths;
        for (const QString& name : QDir(kCorpus).entryList({"*.png"}, QDir::Files, QDir::Name))
            paths << kCorpus + "/" + name;
        QVERIFY(!paths.isEmpty());
        f.Add(paths);
        f.dlg.OnStartStop();
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        QCOMPARE(folder->childCount(), paths.size());
        int decoded = 0;
        for (int i = 0; i < folder->childCount(); ++i) {
            const QVariant text = folder->child(i)->child(0)->data(0, CBatchDlg::kDecodedRole);
            if (!text.isValid())
                continue;
            ++decoded;
            QFile expected(kCorpus + "/" + QFileInfo(paths[i]).completeBaseName() + ".txt");
            QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(expected.fileName()));
            QCOMPARE(text.toByteArray(), expected.readAll());
        }
        QVERIFY2(decoded > 0, qPrintable(QStringLiteral("%1 of %2 read").arg(decoded).arg(paths.size())));
    }

    // A no-read after a read: its tree lines and results line carry no module
    // size or angle, where the engine's record still held the symbol's.
    void noReadCarriesNoEarlierFigures()
    {
        Fixture f;
        f.images.Symbol(QStringLiteral("a-symbol.png"), dmtest::BuildAsciiSymbol("FIRST"));
        f.Add({f.images.Path(QStringLiteral("a-symbol.png")), f.images.Grey(QStringLiteral("b-blank.png"), 80, 80)});
        f.dlg.OnStartStop();
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        const QTreeWidgetItem* read = folder->child(0)->child(0);
        const QTreeWidgetItem* noRead = folder->child(1)->child(0);
        QCOMPARE(read->text(0), QStringLiteral("Result = \"FIRST\""));
        QCOMPARE(read->child(0)->text(0), QStringLiteral("Module Size = (7x7)"));
        QVERIFY(read->child(2)->text(0) != QStringLiteral("Angle = 0.0"));
        QCOMPARE(noRead->text(0), QStringLiteral("Result = No Read"));
        QCOMPARE(noRead->child(0)->text(0), QStringLiteral("Module Size = (0x0)"));
        QCOMPARE(noRead->child(2)->text(0), QStringLiteral("Angle = 0.0"));
        const QString csv = QString::fromLatin1(f.Save());
        QVERIFY2(QRegularExpression(NoReadLine(QFileInfo(f.images.Path("b-blank.png")).absolutePath(),
                                               QStringLiteral("b-blank.png")) + "$")
                     .match(csv)
                     .hasMatch(),
                 qPrintable(csv));
        // The view shows no outline over the picture that was not read.
        QCOMPARE(f.view.m_found, 0);
    }

    // Closing the dialog (its Close button, Escape, the window's close) stops
    // a run as Stop does, before the dialog hides: no further picture is
    // loaded into the main window out of sight.
    void closingTheDialogStopsTheRun_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Close button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window close") << 2;
    }
    void closingTheDialogStopsTheRun()
    {
        QFETCH(int, how);
        Fixture f;
        f.frame.Action(ID_BATCH_TEST)->trigger();
        f.Add({f.images.Grey(QStringLiteral("a.png"), 40, 40), f.images.Grey(QStringLiteral("b.png"), 40, 40)});
        bool wasRunning = false;
        QTimer::singleShot(0, &f.dlg, [&f, &wasRunning, how] {
            wasRunning = f.dlg.m_running;
            if (how == 0)
                dlu::Control<QPushButton>(&f.dlg, IDOK)->click();
            else if (how == 1)
                QTest::keyClick(&f.dlg, Qt::Key_Escape);
            else
                f.dlg.close();
        });
        f.dlg.OnStartStop();
        QVERIFY(wasRunning);
        QVERIFY(!f.dlg.isVisible());
        QVERIFY(!f.frame.Action(ID_BATCH_TEST)->isChecked());
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        QCOMPARE(folder->child(0)->childCount(), 1);
        QCOMPARE(folder->child(1)->childCount(), 0);
        QCOMPARE(f.view.GetDocument()->GetTitle(), QStringLiteral("a.png"));
        QCOMPARE(f.dlg.m_running, 0);
    }

    void stopAfterAnUnsuccessfulReadEndsTheRun()
    {
        Fixture f;
        f.Add({f.images.Grey(QStringLiteral("a.png"), 40, 40), f.images.Grey(QStringLiteral("b.png"), 40, 40)});
        // The click waits in the queue until the run dispatches events after
        // the first (unsuccessful) read.
        QTimer::singleShot(0, f.dlg.m_startButton, &QPushButton::click);
        f.dlg.OnStartStop();
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        QCOMPARE(folder->child(0)->childCount(), 1);
        QCOMPARE(folder->child(1)->childCount(), 0);
        QCOMPARE(f.Icons(folder->child(1)), (QList<int>{2, 2}));
        QCOMPARE(f.dlg.m_startButton->text(), QStringLiteral("Start"));

        f.dlg.OnStartStop();  // a new run reads the whole list again
        QCOMPARE(folder->child(1)->childCount(), 1);
    }

    void treeChangesWaitAndClosingEndsTheRun()
    {
        Fixture f;
        f.frame.show();
        f.Add({f.images.Grey(QStringLiteral("a.png"), 40, 40), f.images.Grey(QStringLiteral("b.png"), 40, 40)});
        bool wasRunning = false;
        QTimer::singleShot(0, &f.dlg, [&f, &wasRunning] {
            wasRunning = f.dlg.m_running;
            f.dlg.OnRemove();  // would delete the file item being read
            f.prompts.openFilesAnswers << QStringList{f.images.Grey(QStringLiteral("c.png"), 9, 9)};
            f.dlg.OnAdd();
            f.frame.close();
        });
        f.dlg.OnStartStop();
        QVERIFY(wasRunning);
        QCOMPARE(f.tree.topLevelItemCount(), 1);
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        QCOMPARE(folder->childCount(), 2);
        QCOMPARE(folder->child(0)->childCount(), 1);
        QCOMPARE(folder->child(1)->childCount(), 0);  // the run ended before it
        QVERIFY(f.frame.isVisible());                 // closes once the run has returned
        QTRY_VERIFY(!f.frame.isVisible());
    }

    // Save csv never writes over one of the images in the list, nor over a
    // file that is not a results file, whatever the save dialog asked; a
    // results file is replaced. The refused file stays as it was.
    void saveRefusesImagesAndForeignFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("written");
        QTest::newRow("an image in the list") << "victim.png" << QByteArray() << false;
        QTest::newRow("notes") << "notes.txt" << QByteArray("my notes, keep them\n") << false;
        QTest::newRow("an earlier results file") << "old.csv" << QByteArray("\"/a\",\"b.png\",\r\n") << true;
        QTest::newRow("a new file") << "new.csv" << QByteArray() << true;
    }
    void saveRefusesImagesAndForeignFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, written);
        Fixture f;
        const QString victim = f.images.Grey(QStringLiteral("victim.png"), 30, 30);
        f.Add({victim});
        f.dlg.OnStartStop();
        const QString target = f.images.Path(name);
        if (!contents.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        QFile before(target);
        const QByteArray old = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
        before.close();
        f.prompts.saveAnswers << target;
        f.dlg.OnSaveCsv();
        QFile after(target);
        const QByteArray now = after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray();
        if (written) {
            QVERIFY(f.prompts.messages.isEmpty());
            QVERIFY2(now.startsWith("\"" + QFileInfo(victim).absolutePath().toLocal8Bit() + "/\",\"victim.png\",Result , No Read,"),
                     now.constData());
        } else {
            QCOMPARE(f.prompts.messages.size(), 1);
            QVERIFY2(f.prompts.messages.first().startsWith(target + " was not written: "),
                     qPrintable(f.prompts.messages.first()));
            QCOMPARE(now, old);
        }
    }

    // Texts whose data hold NUL bytes (first or inside) stay whole: in the
    // tree (a read, not "No Read"), its item data and the results file.
    void textWithNulBytesStaysWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("NUL first") << QByteArray("\0ABC", 4);
        QTest::newRow("NUL inside") << QByteArray("AB\0CD", 5);
    }
    void textWithNulBytesStaysWhole()
    {
        QFETCH(QByteArray, text);
        Fixture f;
        std::vector<std::uint8_t> codewords;
        for (char c : text)
            codewords.push_back(std::uint8_t(std::uint8_t(c) + 1));   // ASCII encodation
        f.images.Symbol(QStringLiteral("nul.png"), dmtest::BuildSymbol(dmtest::SmallestSizeFor(int(codewords.size())), codewords));
        f.Add({f.images.Path(QStringLiteral("nul.png"))});
        f.dlg.OnStartStop();
        const QTreeWidgetItem* file = f.tree.topLevelItem(0)->child(0);
        QCOMPARE(f.Icons(file), (QList<int>{6, 6}));
        const QTreeWidgetItem* result = file->child(0);
        QCOMPARE(result->data(0, CBatchDlg::kDecodedRole).toByteArray(), text);
        QCOMPARE(result->text(0), "Result = \"" + QString::fromLatin1(text) + "\"");
        const QByteArray csv = f.Save();
        QVERIFY2(csv.contains(",Result , \"" + text + "\",Module Size , ("), csv.constData());
    }

    // A file that gives no picture (not an image, cut short, empty) is not
    // marked read: it gets the crossed-out page and the reason in its tip,
    // and the results file names it without results.
    void unloadableFilesAreNotMarkedRead()
    {
        Fixture f;
        const QString text = f.images.NotAnImage(QStringLiteral("notes.png"));
        const QString good = f.images.Grey(QStringLiteral("good.png"), 40, 40);
        QFile source(good);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray png = source.readAll();
        const QString cut = f.images.Path(QStringLiteral("cut.png"));
        QFile cutFile(cut);
        QVERIFY(cutFile.open(QIODevice::WriteOnly));
        cutFile.write(png.left(png.size() / 2));
        cutFile.close();
        const QString empty = f.images.Path(QStringLiteral("empty.png"));
        QFile emptyFile(empty);
        QVERIFY(emptyFile.open(QIODevice::WriteOnly));
        emptyFile.close();
        f.Add({text, cut, empty, good});
        f.dlg.OnStartStop();
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        for (int i = 0; i < 3; ++i) {
            const QTreeWidgetItem* file = folder->child(i);
            QCOMPARE(f.Icons(file), (QList<int>{CBatchDlg::kCrossedOut, CBatchDlg::kCrossedOut}));
            QVERIFY(!file->toolTip(0).isEmpty());
            QCOMPARE(file->childCount(), 0);
        }
        QCOMPARE(f.Icons(folder->child(3)), (QList<int>{7, 7}));
        QVERIFY(folder->child(3)->toolTip(0).isEmpty());
        const QString csv = QString::fromLatin1(f.Save());
        QVERIFY2(csv.contains(QStringLiteral("\"cut.png\",\r\n")), qPrintable(csv));
    }

    // Stop ends a run of successful reads after the picture being read, and
    // a click made during the last read is never acted on after the run.
    void stopDuringSuccessfulReadsEndsTheRun()
    {
        Fixture f;
        QStringList paths;
        for (const char* text : {"ONE", "TWO", "THREE"})
            paths << f.images.Symbol(QString::fromLatin1(text) + ".png", dmtest::BuildAsciiSymbol(text));
        f.Add(paths);
        QTimer::singleShot(0, f.dlg.m_startButton, &QPushButton::click);
        f.dlg.OnStartStop();
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        QCOMPARE(folder->child(0)->childCount(), 1);
        QCOMPARE(f.Icons(folder->child(0)), (QList<int>{6, 6}));
        QCOMPARE(folder->child(1)->childCount(), 0);
        QCOMPARE(f.dlg.m_startButton->text(), QStringLiteral("Start"));

        // One picture: the click comes during its read; the run ends and
        // nothing starts again afterwards.
        Fixture g;
        g.Add({paths[2]});
        QTimer::singleShot(0, g.dlg.m_startButton, &QPushButton::click);
        g.dlg.OnStartStop();
        const QTreeWidgetItem* single = g.tree.topLevelItem(0)->child(0);
        QCOMPARE(single->childCount(), 1);
        single->child(0)->setData(0, Qt::UserRole + 10, QStringLiteral("first run"));
        QTest::qWait(50);
        QCOMPARE(g.dlg.m_running, 0);
        QCOMPARE(g.dlg.m_startButton->text(), QStringLiteral("Start"));
        QCOMPARE(single->child(0)->data(0, Qt::UserRole + 10).toString(), QStringLiteral("first run"));
    }

    // Closing the main window during a run of successful reads ends the run
    // after the picture being read, then the window closes.
    void closingTheWindowStopsSuccessfulReads()
    {
        Fixture f;
        f.frame.show();
        QStringList paths;
        for (const char* text : {"ONE", "TWO", "THREE"})
            paths << f.images.Symbol(QString::fromLatin1(text) + ".png", dmtest::BuildAsciiSymbol(text));
        f.Add(paths);
        QTimer::singleShot(0, &f.frame, [&f] { f.frame.close(); });
        f.dlg.OnStartStop();
        const QTreeWidgetItem* folder = f.tree.topLevelItem(0);
        QCOMPARE(folder->child(0)->childCount(), 1);
        QCOMPARE(folder->child(1)->childCount(), 0);
        QTRY_VERIFY(!f.frame.isVisible());
    }

    // With Zoom image the batch reads the enlarged picture as dmread --zoom
    // does (its figures in the picture's own pixels) and shows it enlarged;
    // unticked, the next Read reads the picture as loaded.
    void zoomImageInTheBatchAppliesOnlyWhileTicked()
    {
        Fixture f;
        f.Add({f.images.Symbol(QStringLiteral("zoom.png"), dmtest::BuildAsciiSymbol("ZOOMED"))});
        f.view.m_zoomImage = 1;
        f.dlg.OnStartStop();
        const QTreeWidgetItem* result = f.tree.topLevelItem(0)->child(0)->child(0);
        QCOMPARE(result->text(0), QStringLiteral("Result = \"ZOOMED\""));
        QCOMPARE(result->child(0)->text(0), QStringLiteral("Module Size = (7x7)"));
        const int width = f.view.m_image.width;
        QCOMPARE(f.view.m_zoom, 2);
        QCOMPARE(f.view.m_found, 1);
        f.view.m_zoomImage = 0;
        f.view.OnRead();
        QCOMPARE(f.view.m_image.width, width / 2);
        QCOMPARE(f.view.m_zoom, 1);
        QCOMPARE(f.view.m_found, 1);
    }

    void removeAndSelection()
    {
        Fixture f;
        const QString first = f.images.Grey(QStringLiteral("first.png"), 30, 20);
        const QString second = f.images.Grey(QStringLiteral("second.png"), 50, 40);
        f.Add({first, second});
        f.dlg.OnStartStop();
        QTreeWidgetItem* file = f.tree.topLevelItem(0)->child(0);
        QCOMPARE(f.Icons(file), (QList<int>{7, 7}));

        // Selecting a file item while idle loads it; other items load nothing.
        f.tree.setCurrentItem(file);
        QCOMPARE(f.view.GetDocument()->GetTitle(), QStringLiteral("first.png"));
        QCOMPARE(f.view.m_image.width, 30);
        f.tree.setCurrentItem(f.tree.topLevelItem(0)->child(1)->child(0));
        QCOMPARE(f.view.GetDocument()->GetTitle(), QStringLiteral("first.png"));

        // Remove on a result item takes it and its details; the file keeps its icon.
        f.tree.setCurrentItem(file->child(0));
        f.dlg.OnRemove();
        QCOMPARE(file->childCount(), 0);
        QCOMPARE(f.Icons(file), (QList<int>{7, 7}));
        QCOMPARE(f.tree.topLevelItem(0)->child(1)->childCount(), 1);
        // Remove on a folder takes everything below it.
        f.tree.setCurrentItem(f.tree.topLevelItem(0));
        f.dlg.OnRemove();
        QCOMPARE(f.tree.topLevelItemCount(), 0);
        f.dlg.OnRemove();  // nothing selected: nothing happens
    }

    void resultsFileNamesAndEmptyTree()
    {
        Fixture f;
        f.frame.Action(ID_BATCH_TEST)->trigger();
        QCOMPARE(f.Save(), QByteArray());  // an empty tree gives an empty file
        QCOMPARE(f.prompts.savePrompts, QStringList{"ReadResults.csv"});
        QCOMPARE(f.prompts.saveSuffixes, QStringList{"log"});
        QCOMPARE(f.prompts.saveFilters.value(0),
                 QStringLiteral("Log files(*.log);;Text files(*.txt);;Comma separated files(*.csv);;"
                                "All Files (*)"));
        f.Save();
        QCOMPARE(f.prompts.savePrompts.value(1), QStringLiteral("out.csv"));
        f.dlg.reject();
        f.frame.Action(ID_BATCH_TEST)->trigger();
        f.Save();
        QCOMPARE(f.prompts.savePrompts.value(2), QStringLiteral("ReadResults.csv"));

        f.prompts.saveAnswers << f.images.Path(QStringLiteral("no/such/folder/x.csv"));
        f.dlg.OnSaveCsv();
        QCOMPARE(f.prompts.messages.size(), 1);
    }

    void resultsFileQuotesAwkwardText()
    {
        // A decoded text with quotes, a comma, "=" and a line break must not
        // break the line for a comma-separated reader.
        Fixture f;
        f.Add({f.images.Grey(QStringLiteral("q.png"), 20, 20)});
        QTreeWidgetItem* file = f.tree.topLevelItem(0)->child(0);
        auto* result = new QTreeWidgetItem(file, QStringList("Result = \"say \"hi\", x=1\n\""));
        result->setData(0, CBatchDlg::kDecodedRole, QByteArray("say \"hi\", x=1\n"));
        new QTreeWidgetItem(result, QStringList("Contrast = 20"));
        const QByteArray folder = QFileInfo(f.images.Path("q.png")).absolutePath().toLocal8Bit() + "/";
        QCOMPARE(f.Save(), "\"" + folder + "\",\"q.png\",Result ,\" \"\"say \"\"hi\"\", x=1\n\"\"\","
                                           "Contrast , 20,\r\n");
    }
};

QTEST_MAIN(BatchTest)
#include "BatchTest.moc"
