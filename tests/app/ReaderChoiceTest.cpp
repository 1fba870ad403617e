// The reader choice beyond the documented properties: the effort and trying
// harder in Properties, kept between runs; Read and the batch read as dmread
// does (the read library) with the same options, several symbols included;
// the documented defaults read as the classic chain always read.
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <QRegularExpression>

#include <algorithm>
#include <memory>

#include "CBatchDlg.h"
#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "DialogUnits.h"
#include "FakePrompts.h"
#include "HardPictures.h"
#include "ImageLoader.h"
#include "OutputLines.h"
#include "Reader.h"
#include "ResultTexts.h"
#include "TestImages.h"

namespace {

const QString kExamples = QDir::cleanPath(QStringLiteral(DORVANE_SOURCE_DIR "/examples"));

// Answers the result dialog, keeping its decoded text and its size lines.
struct ResultCatcher : FakePrompts {
    QStringList texts;
    QStringList infos;
    ResultCatcher()
    {
        onExec = [this](QDialog& d) {
            if (d.windowTitle() == QStringLiteral("Read Result")) {
                texts << dlu::Control<QPlainTextEdit>(&d, 1005)->toPlainText();
                infos << dlu::Control<QLabel>(&d, 1009)->text();
            }
            return int(QDialog::Accepted);
        };
    }
};

QStringList Texts(const dorvane::ReadResult& read)
{
    QStringList texts;
    for (const dorvane::Symbol& s : read.symbols)
        texts << QString::fromStdString(s.text);
    return texts;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// The picture as dmread loads it.
dorvane::DibImage Loaded(const QString& path)
{
    dorvane::DibImage image;
    [&] { QCOMPARE(dorvane::LoadImageFile(path, image), dorvane::kLoadOk); }();
    return image;
}

// The read time is how long, not what, was read.
QByteArray WithoutTimes(QByteArray line)
{
    static const QRegularExpression time(QStringLiteral("Read Time , \\d+\\.\\d{3}"));
    return QString::fromLatin1(line).replace(time, QStringLiteral("Read Time , T")).toLatin1();
}

// The documented read as the program made it before the read library: the
// engine's read driver on the whole image, the record set from the properties.
struct Classic {
    QString shown = QStringLiteral("(no read)");   // as the result dialog shows it
    QByteArray bytes = "(no read)";
};
Classic ClassicRead(const dorvane::DibImage& image, const dorvane::ReadOptions& settings)
{
    CDib dib;
    dib.SetMirror(settings.mirror, false);
    image.AttachTo(dib);
    CcDMCode code;
    settings.Apply(code);
    CcDMRead reader;
    Classic out;
    if (reader.Read(&dib, &code) & 1) {
        out.shown = DecodedText(code.GetText(), code.GetTextLen(), code.GetFNC1());
        out.bytes = QByteArray(code.GetText(), code.GetTextLen());
    }
    return out;
}

void ForgetReaderChoice()
{
    QSettings settings(QStringLiteral("Quenmoor"), QStringLiteral("Dorvane"));
    settings.remove(QStringLiteral("Reader"));
}

}  // namespace

class ReaderChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ForgetReaderChoice(); }
    void cleanup() { ForgetReaderChoice(); }

    // Properties offers the three readers and trying harder, below the
    // documented fields; OK keeps the choice for the next start, Cancel
    // leaves it.
    void propertiesOfferTheReaderChoiceAndKeepIt()
    {
        FakePrompts prompts;
        CDorvaneDoc doc;
        auto view = std::make_unique<CDorvaneView>(&doc);
        QCOMPARE(view->m_effort, 0);
        QCOMPARE(view->m_tryHarder, 0);
        int shownEffort = -1;
        bool shownTryHarder = true;
        int choices = 0;
        prompts.onExec = [&](QDialog& d) {
            auto* effort = dlu::Control<QComboBox>(&d, 1019);
            auto* tryHarder = dlu::Control<QCheckBox>(&d, 1020);
            choices = effort->count();
            shownEffort = effort->currentData().toInt();
            shownTryHarder = tryHarder->isChecked();
            effort->setCurrentIndex(2);
            tryHarder->setChecked(true);
            dlu::Control<QPushButton>(&d, IDOK)->click();
            return d.result();
        };
        view->OnProperties();
        QCOMPARE(choices, 3);   // efforts 0 to 2, as the reader options name them
        QCOMPARE(shownEffort, 0);
        QVERIFY(!shownTryHarder);
        QCOMPARE(view->m_effort, 2);
        QCOMPARE(view->m_tryHarder, 1);
        const dorvane::ReadOptions s = view->Settings();
        QCOMPARE(s.effort, 2);
        QVERIFY(s.tryHarder);
        QVERIFY(s.strict);   // beyond the classic chain, only reads with the safe margin

        // The next start keeps the choice; the documented properties start afresh.
        view = std::make_unique<CDorvaneView>(&doc);
        QCOMPARE(view->m_effort, 2);
        QCOMPARE(view->m_tryHarder, 1);
        QCOMPARE(view->m_moduleSize, 6);

        prompts.onExec = [&](QDialog& d) {
            shownEffort = dlu::Control<QComboBox>(&d, 1019)->currentData().toInt();
            dlu::Control<QComboBox>(&d, 1019)->setCurrentIndex(0);
            return int(QDialog::Rejected);
        };
        view->OnProperties();
        QCOMPARE(shownEffort, 2);
        QCOMPARE(view->m_effort, 2);
    }

    // The ten pictures a new user tried: with the photo reader the Read
    // command and the batch give what dmread gives (its default options),
    // every symbol of a picture outlined, listed and in the results file.
    void photoReaderReadsWhatDmreadReads()
    {
        ResultCatcher prompts;
        CMainFrame frame;
        CDorvaneView& view = *frame.GetActiveView();
        TestImages images;
        const std::vector<hard::Picture> pictures = hard::Write(images);
        view.m_effort = 2;
        QStringList paths;
        std::vector<dorvane::FileResult> expected;
        int symbols = 0;
        for (const hard::Picture& picture : pictures) {
            const QString path = images.Path(picture.name);
            paths << path;
            dorvane::FileResult file;
            file.path = QFile::encodeName(path).toStdString();
            file.loaded = true;
            file.read = dorvane::Read(Loaded(path), dorvane::ReadOptions{});   // dmread's defaults
            QStringList wanted;
            for (const std::string& text : picture.texts)
                wanted << QString::fromStdString(text);
            QCOMPARE(Sorted(Texts(file.read)), Sorted(wanted));
            symbols += int(file.read.symbols.size());
            expected.push_back(file);

            QCOMPARE(view.LoadImageFile(path), 0);
            view.ResetRegion();   // the region kept from the picture before would cut this one
            view.OnRead();
            QCOMPARE(prompts.texts.last(), Texts(file.read).join(u'\n'));
            QCOMPARE(view.m_found, 1);
            QCOMPARE(int(view.m_moreSymbols.size()) + 1, int(file.read.symbols.size()));
            // One block of size lines for each symbol.
            QCOMPARE(int(prompts.infos.last().count(QStringLiteral("Code size "))), int(file.read.symbols.size()));
        }
        QCOMPARE(symbols, 11);

        // The batch: the same symbols, and the results file's lines as
        // dmread --csv writes them.
        CBatchDlg& dlg = view.m_batchDlg;
        prompts.openFilesAnswers << paths;
        dlg.OnAdd();
        dlg.OnStartStop();
        const QTreeWidgetItem* folder = dlg.m_tree->topLevelItem(0);
        QCOMPARE(folder->childCount(), int(pictures.size()));
        const QString csvPath = images.Path(QStringLiteral("results.csv"));
        prompts.saveAnswers << csvPath;
        dlg.OnSaveCsv();
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        for (size_t i = 0; i < expected.size(); ++i) {
            const QTreeWidgetItem* file = folder->child(int(i));
            QCOMPARE(file->childCount(), int(expected[i].read.symbols.size()));
            QCOMPARE(file->data(0, CBatchDlg::kIconRole).toInt(), int(CBatchDlg::kFileRead));
            dorvane::BatchEntry entry = dorvane::CsvEntry(expected[i]);
            entry.folder = QFile::encodeName(images.Folder()).toStdString();
            const QByteArray want = QByteArray::fromStdString(dorvane::FormatBatchLine(entry));
            QCOMPARE(WithoutTimes(lines.value(int(i)) + '\n'), WithoutTimes(want));
        }
    }

    // With the documented defaults (the classic chain, effort 0) the Read
    // command and the batch read exactly what the engine's read driver
    // reads, on the examples and on the hard pictures alike.
    void defaultReadIsTheClassicChain()
    {
        ResultCatcher prompts;
        CMainFrame frame;
        CDorvaneView& view = *frame.GetActiveView();
        TestImages images;
        QStringList paths;
        for (const hard::Picture& picture : hard::Write(images))
            paths << images.Path(picture.name);
        for (const QString& name : QDir(kExamples).entryList({"*.png", "*.jpg", "*.bmp"}, QDir::Files, QDir::Name))
            paths << kExamples + "/" + name;
        std::vector<Classic> classic;
        int read = 0;
        for (const QString& path : paths) {
            classic.push_back(ClassicRead(Loaded(path), view.Settings()));
            QCOMPARE(view.LoadImageFile(path), 0);
            view.ResetRegion();
            view.OnRead();
            const QString shown = view.m_found ? prompts.texts.last() : QStringLiteral("(no read)");
            QCOMPARE(shown, classic.back().shown);
            read += view.m_found;
        }
        QVERIFY(read > 0);

        CBatchDlg& dlg = view.m_batchDlg;
        for (const QString& path : paths)
            prompts.openFilesAnswers << QStringList{path};
        for (int i = 0; i < paths.size(); ++i)
            dlg.OnAdd();
        dlg.OnStartStop();
        for (int i = 0; i < paths.size(); ++i) {
            const QTreeWidgetItem* result = dlg.m_tree->topLevelItem(i)->child(0)->child(0);
            const QVariant decoded = result->data(0, CBatchDlg::kDecodedRole);
            QCOMPARE(decoded.isValid() ? decoded.toByteArray() : QByteArray("(no read)"), classic[size_t(i)].bytes);
        }
    }
};

QTEST_MAIN(ReaderChoiceTest)
#include "ReaderChoiceTest.moc"
