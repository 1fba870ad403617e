// The Read command: the reader settings it makes from the properties, the
// result dialog's texts and the overlay state it leaves.
#include <cmath>
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CMainFrame.h"
#include "DialogUnits.h"
#include "FakePrompts.h"
#include "ResultTexts.h"
#include "TestImages.h"
#include "ViewMapping.h"
#include "HardPictures.h"
#include "ImageLoader.h"
#include "Reader.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

namespace {

struct Shown {
    QString title, status, text, time, info;
};

// Answers the result dialog, keeping what it showed.
struct ResultCatcher : FakePrompts {
    QList<Shown> shown;
    ResultCatcher()
    {
        onExec = [this](QDialog& d) {
            shown << Shown{d.windowTitle(), dlu::Control<QLabel>(&d, 1006)->text(),
                           dlu::Control<QPlainTextEdit>(&d, 1005)->toPlainText(),
                           dlu::Control<QLabel>(&d, 1007)->text(),
                           dlu::Control<QLabel>(&d, 1009)->text()};
            return int(QDialog::Accepted);
        };
    }
};

QString SymbolImage(TestImages& images, const QString& name, const dmtest::BuiltSymbol& built,
                    dmtest::RenderedSymbol& symbol)
{
    return images.Symbol(name, built, &symbol);
}

}  // namespace

class ReadCommandTest : public QObject {
    Q_OBJECT
private slots:
    void settingsMadeFromTheProperties_data()
    {
        // Properties: rows, columns, edge threshold, adaptive, module size,
        // timeout, straightness, gap, disable ECC.
        QTest::addColumn<QList<int>>("properties");
        // Record: contrast, edge adapt, min module size, timeout, columns,
        // rows, error correction flag, straightness, max gap.
        QTest::addColumn<QList<int>>("record");
        QTest::newRow("defaults") << QList<int>{0, 0, 20, 50, 6, 1000, 0, 0, 0}
                                  << QList<int>{20, 50, 6, 1000, 0, 0, 1, 25, 6};
        QTest::newRow("threshold 300 refused, all others set")
            << QList<int>{12, 12, 300, 0, 8, 250, 40, 9, 1}
            << QList<int>{20, 0, 8, 250, 12, 12, 0, 40, 9};
        QTest::newRow("negative threshold refused") << QList<int>{0, 0, -1, 50, 6, 1000, 0, 0, 0}
                                                    << QList<int>{20, 50, 6, 1000, 0, 0, 1, 25, 6};
        QTest::newRow("threshold 255 taken") << QList<int>{0, 0, 255, 50, 6, 1000, 0, 0, 0}
                                             << QList<int>{255, 50, 6, 1000, 0, 0, 1, 25, 6};
        QTest::newRow("7x7 is no symbol: automatic") << QList<int>{7, 7, 20, 50, 6, 1000, 0, 0, 0}
                                                     << QList<int>{20, 50, 6, 1000, 0, 0, 1, 25, 6};
        QTest::newRow("8 rows, 18 columns") << QList<int>{8, 18, 20, 50, 6, 1000, 0, 0, 0}
                                            << QList<int>{20, 50, 6, 1000, 18, 8, 1, 25, 6};
        QTest::newRow("18 rows, 8 columns: automatic") << QList<int>{18, 8, 20, 50, 6, 1000, 0, 0, 0}
                                                       << QList<int>{20, 50, 6, 1000, 0, 0, 1, 25, 6};
        // The gap follows the module size unless set after it.
        QTest::newRow("module 11, no gap") << QList<int>{0, 0, 20, 50, 11, 1000, 0, 0, 0}
                                           << QList<int>{20, 50, 11, 1000, 0, 0, 1, 25, 11};
        QTest::newRow("module 11, gap 3") << QList<int>{0, 0, 20, 50, 11, 1000, 0, 3, 0}
                                          << QList<int>{20, 50, 11, 1000, 0, 0, 1, 25, 3};
    }
    void settingsMadeFromTheProperties()
    {
        QFETCH(QList<int>, properties);
        QFETCH(QList<int>, record);
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        view.m_rows = properties[0];
        view.m_columns = properties[1];
        view.m_edgeThreshold = properties[2];
        view.m_adaptive = properties[3];
        view.m_moduleSize = properties[4];
        view.m_timeout = properties[5];
        view.m_straightness = properties[6];
        view.m_gap = properties[7];
        view.m_disableEcc = properties[8];
        view.OnRead();
        const CcDMCode& c = view.m_code;
        QCOMPARE((QList<int>{c.GetContrast(), c.GetEdgeAdapt(), c.GetMinModuleSize(),
                             c.GetTimeout(), c.GetSize().cx, c.GetSize().cy,
                             c.GetErrorCorrectionFlag(), c.GetStraight(), c.GetMaxGap()}),
                 record);
        QCOMPARE(prompts.shown.size(), 1);
    }

    void regionAndMirrorGoToTheImageView()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        // Never loaded: the initial region does not fit and is refused.
        view.OnRead();
        CRect roi = view.m_dib.GetRoi();
        QVERIFY(roi.right <= 0 && roi.bottom <= 0);  // the empty image's own region

        TestImages images;
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("g.png"), 80, 60)), 0);
        view.m_roi = {5, 6, 70, 50};
        view.m_mirror = 1;
        view.OnRead();
        roi = view.m_dib.GetRoi();
        QCOMPARE(QList<int>({roi.left, roi.top, roi.right, roi.bottom}), QList<int>({5, 6, 70, 50}));
        bool mx = false, my = true;
        view.m_dib.GetMirror(mx, my);
        QVERIFY(mx);
        QVERIFY(!my);
        QCOMPARE(view.m_dib.GetWidth(), 80);
        QCOMPARE(view.m_dib.GetBitsPerPixel(), 8);
    }

    void failedReadReportsInTheDialog()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        TestImages images;
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("blank.png"), 64, 64)), 0);
        view.m_found = 0;
        view.OnRead();
        QCOMPARE(prompts.shown.size(), 1);
        const Shown& s = prompts.shown.first();
        QCOMPARE(s.title, QStringLiteral("Read Result"));
        QCOMPARE(s.status, QStringLiteral("Unknown error [No edges found]"));
        QCOMPARE(s.text, QString());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d{6} s$")).match(s.time).hasMatch(),
                 qPrintable(s.time));
        QCOMPARE(s.info.count(u'\n'), 3);
        QVERIFY(s.info.startsWith(QStringLiteral("Code size 0x0\nModule size ")));
        QCOMPARE(view.m_found, 0);
        // The grid counts come from the record whatever the outcome.
        QCOMPARE(view.m_gridRows, 0);
        QCOMPARE(view.m_gridCols, 0);
    }

    void successfulReadShowsTextAndOutline()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        view.resize(300, 300);
        TestImages images;
        dmtest::RenderedSymbol symbol;
        QCOMPARE(view.LoadImageFile(SymbolImage(images, QStringLiteral("s.png"), dmtest::BuildAsciiSymbol("Dorvane"), symbol)), 0);
        view.m_showGrid = 1;
        view.OnRead();
        QCOMPARE(prompts.shown.size(), 1);
        const Shown& s = prompts.shown.first();
        QCOMPARE(s.text, QStringLiteral("Dorvane"));
        QCOMPARE(s.status, QStringLiteral("No errors [Data decoded]"));
        const QStringList info = s.info.split(u'\n');
        QCOMPARE(info.size(), 4);
        QCOMPARE(info[0], QStringLiteral("Code size 14x14"));
        QCOMPARE(info[1], QStringLiteral("Module size 7x7"));
        QVERIFY2(std::abs(info[2].mid(6).toDouble() - 10.0) <= 1.0, qPrintable(info[2]));
        QCOMPARE(info[3], QStringLiteral("Error count 0"));
        QCOMPARE(view.m_found, 1);
        for (int k = 0; k < 4; ++k) {
            QVERIFY(std::abs(view.m_corners[k].x - symbol.corners[k].x) <= 4);
            QVERIFY(std::abs(view.m_corners[k].y - symbol.corners[k].y) <= 4);
        }
        QCOMPARE(view.m_gridRows, 14);
        QCOMPARE(view.m_gridCols, 14);

        // The outline is drawn in red where the mapping puts corner 1.
        const QImage shot = view.grab().toImage();
        const QPoint c1 = OverlayToWindow(view.size(), QSize(view.m_image.width, view.m_image.height), false)
                              .map(QPointF(view.m_corners[1].x, view.m_corners[1].y)).toPoint();
        bool red = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                red = red || shot.pixel(c1.x() + dx, c1.y() + dy) == qRgb(255, 0, 0);
        QVERIFY(red);

        // A later failed read shows its own figures, not the last read's, and
        // takes the outline away.
        view.m_columns = view.m_rows = 10;  // the wrong size: nothing decodes
        view.OnRead();
        QCOMPARE(prompts.shown.last().text, QString());
        QCOMPARE(prompts.shown.last().info.section(u'\n', 1, 2), QStringLiteral("Module size 0x0\nAngle 0.0"));
        QCOMPARE(view.m_found, 0);
        const QImage after = view.grab().toImage();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) == qRgb(255, 0, 0))
                    QFAIL(qPrintable(QStringLiteral("red at %1, %2").arg(x).arg(y)));
    }

    // Read, Open and Zoom X2 show the wait cursor and say what they do in the
    // status bar while they hold the window; both are gone before the result
    // dialog opens and after the command.
    void longCommandsShowTheWaitCursorAndAStatusText()
    {
        ResultCatcher prompts;
        CMainFrame frame;
        CDorvaneView& view = *frame.GetActiveView();
        QStatusBar* bar = frame.statusBar();
        QStringList seen;
        QObject::connect(&view, &CDorvaneView::BusyMessage, &view, [&](const QString& text) {
            const QCursor* cursor = QApplication::overrideCursor();
            if (!text.isEmpty())
                seen << QStringLiteral("%1|%2").arg(bar->currentMessage()).arg(cursor ? cursor->shape() : -1);
        });
        QList<const QCursor*> cursorsInDialog;
        prompts.onExec = [&](QDialog&) {
            cursorsInDialog << QApplication::overrideCursor();
            return int(QDialog::Accepted);
        };
        TestImages images;
        QCOMPARE(view.OpenImage(images.Grey(QStringLiteral("big.png"), 300, 200)), 0);
        view.OnRead();
        view.OnZoomX2();
        QCOMPARE(seen, (QStringList{QStringLiteral("Opening big.png...|%1").arg(int(Qt::WaitCursor)),
                                    QStringLiteral("Reading...|%1").arg(int(Qt::WaitCursor)),
                                    QStringLiteral("Enlarging the image...|%1").arg(int(Qt::WaitCursor))}));
        QCOMPARE(cursorsInDialog, (QList<const QCursor*>{nullptr}));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(bar->currentMessage(), QString());
        QCOMPARE(view.m_image.width, 600);

        // A file that cannot be loaded: the cursor comes back before the message.
        prompts.messages.clear();
        QCOMPARE(view.OpenImage(images.NotAnImage(QStringLiteral("bad.png"))) < 0, true);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The result dialog's texts are measured in its real font: a read time
    // with two or three digits before the point keeps its unit, and long
    // status and size lines stay inside the dialog.
    void resultDialogFitsItsTexts()
    {
        FakePrompts prompts;
        QList<QPair<QString, bool>> failures;
        prompts.onExec = [&](QDialog& d) {
            for (const int id : {1006, 1007, 1008, 1009}) {
                const QLabel* label = dlu::Control<QLabel>(&d, id);
                const QFontMetrics fm(label->font());
                const QSize need = label->wordWrap()
                    ? fm.boundingRect(QRect(0, 0, label->width(), 1 << 20),
                                      int(label->alignment()) | Qt::TextWordWrap, label->text()).size()
                    : fm.size(0, label->text());
                const bool fits = label->width() >= need.width() && label->height() >= need.height()
                                  && d.rect().contains(label->geometry());
                if (!fits)
                    failures << qMakePair(label->text(), label->wordWrap());
            }
            return int(QDialog::Accepted);
        };
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        CResultDlg& dlg = view.m_resultDlg;
        for (const char* time : {"0.012346 s", "12.345678 s", "123.456789 s"}) {
            dlg.m_time = QString::fromLatin1(time);
            dlg.m_status = QStringLiteral("Invalid number of modules detected [Data decoded partly, "
                                          "the symbol's size does not match its codewords]");
            dlg.m_info = QStringLiteral("Code size 144x144\nModule size 100x100\nAngle 359.9\n"
                                        "Error count 1234\nStructured Append symbol 16 of 16\nFile ID 254254");
            dlg.DoModal();
        }
        QCOMPARE(prompts.execCount, 3);
        for (const auto& [text, wrapped] : failures)
            qWarning("does not fit: %s (%s)", qPrintable(text), wrapped ? "wrapped" : "one line");
        QVERIFY(failures.isEmpty());
    }

    void structuredAppendSymbolAddsTwoLines()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        TestImages images;
        // Symbol 2 of 3, file id bytes 1 and 5, then "AB" in ASCII.
        const std::vector<std::uint8_t> data = {233, (1 << 4) | (17 - 3), 1, 5, 'A' + 1, 'B' + 1};
        dmtest::RenderedSymbol symbol;
        const QString path = SymbolImage(
            images, QStringLiteral("sa.png"),
            dmtest::BuildSymbol(dmtest::SmallestSizeFor(int(data.size())), data), symbol);
        QCOMPARE(view.LoadImageFile(path), 0);
        view.OnRead();
        const Shown& s = prompts.shown.value(0);
        QCOMPARE(s.text, QStringLiteral("AB"));
        const QStringList info = s.info.split(u'\n');
        QCOMPARE(info.size(), 6);
        QCOMPARE(info[4], QStringLiteral("Structured Append symbol 2 of 3"));
        QCOMPARE(info[5], QStringLiteral("File ID 1005"));
    }

    // The dialog shows the text's characters: a symbol that announces UTF-8
    // by ECI shows "Gé", not its bytes read one by one with the designator.
    void eciTextShowsItsCharacters()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        TestImages images;
        // ECI 26, then G and the two UTF-8 bytes of é through upper shift.
        const std::vector<std::uint8_t> data = {241, 27, 'G' + 1, 235, 0xC3 - 127, 235, 0xA9 - 127};
        dmtest::RenderedSymbol symbol;
        QCOMPARE(view.LoadImageFile(SymbolImage(images, QStringLiteral("eci.png"),
                                                dmtest::BuildSymbol(dmtest::SmallestSizeFor(int(data.size())), data),
                                                symbol)),
                 0);
        view.OnRead();
        QCOMPARE(view.m_lastRead.symbols.at(0).bytes, std::string("]d4\\000026G\xC3\xA9"));
        QCOMPARE(prompts.shown.value(0).text, QStringLiteral("G\u00e9"));
    }

    void infoText_data()
    {
        QTest::addColumn<QList<int>>("values");  // module cx, cy, file id, position, total
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("info");
        QTest::newRow("rounding up") << QList<int>{2996, 3004, 0, 0, 0} << 1.5708
                                     << "Code size 16x12\nModule size 3x3\nAngle 90.0\nError count 2";
        QTest::newRow("half rounds up") << QList<int>{2499, 2500, 0, 0, 0} << 0.0
                                        << "Code size 16x12\nModule size 2x3\nAngle 0.0\nError count 2";
        QTest::newRow("structured append")
            << QList<int>{6000, 6000, 5, 2, 3} << 3.14159
            << "Code size 16x12\nModule size 6x6\nAngle 180.0\nError count 2\n"
               "Structured Append symbol 2 of 3\nFile ID 5";
        QTest::newRow("no file id, no append lines") << QList<int>{6000, 6000, 0, 2, 3} << 0.0
                                                     << "Code size 16x12\nModule size 6x6\nAngle 0.0\nError count 2";
    }
    void infoText()
    {
        QFETCH(QList<int>, values);
        QFETCH(double, angle);
        QFETCH(QString, info);
        QCOMPARE(ReadInfoText({16, 12}, {values[0], values[1]}, angle, 2, values[3], values[4],
                              values[2]),
                 info);
    }

    void timeTextHasSixDecimals()
    {
        QCOMPARE(ReadTimeText(0.0123456789), QStringLiteral("0.012346 s"));
        QCOMPARE(ReadTimeText(2.0), QStringLiteral("2.000000 s"));
    }

    void zoomImageEnlargesOnceBeforeReading()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        TestImages images;
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("z.png"), 40, 30)), 0);
        view.m_roi = {1, 2, 30, 20};
        view.m_zoomImage = 1;
        view.OnRead();
        QCOMPARE(view.m_image.width, 80);
        QCOMPARE(view.m_zoom, 2);
        CRect roi = view.m_dib.GetRoi();
        QCOMPARE(QList<int>({roi.left, roi.top, roi.right, roi.bottom}), QList<int>({2, 4, 60, 40}));
        view.OnRead();
        QCOMPARE(view.m_image.width, 80);

        // After Zoom X2 by hand the read does not enlarge again.
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("z.png"), 40, 30)), 0);
        view.OnZoomX2();
        view.OnRead();
        QCOMPARE(view.m_image.width, 80);
    }
    // Zoom image applies only while it is ticked: unticked, the next read
    // reads the picture as loaded (modules of 7, not 14 pixels).
    void zoomImageAppliesOnlyWhileTicked()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        TestImages images;
        dmtest::RenderedSymbol symbol;
        QCOMPARE(view.LoadImageFile(SymbolImage(images, QStringLiteral("z.png"), dmtest::BuildAsciiSymbol("ZOOM"), symbol)), 0);
        const int width = view.m_image.width;
        view.m_zoomImage = 1;
        view.OnRead();
        QCOMPARE(view.m_image.width, 2 * width);
        QVERIFY2(prompts.shown.last().info.contains(QStringLiteral("Module size 14x14")), qPrintable(prompts.shown.last().info));
        view.m_zoomImage = 0;
        view.OnRead();
        QCOMPARE(view.m_image.width, width);
        QCOMPARE(view.m_zoom, 1);
        QCOMPARE(prompts.shown.last().text, QStringLiteral("ZOOM"));
        QVERIFY2(prompts.shown.last().info.contains(QStringLiteral("Module size 7x7")), qPrintable(prompts.shown.last().info));
        for (int k = 0; k < 4; ++k)
            QVERIFY(std::abs(view.m_corners[k].x - symbol.corners[k].x) <= 4);
    }

    // With Zoom image the whole-image region still covers the whole enlarged
    // picture, so the Read command reads what the read library (dmread
    // --zoom) reads in the same picture.
    void zoomedWholeImageRegionReadsAsTheReadLibrary()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        TestImages images;
        QStringList paths;
        for (const hard::Picture& picture : hard::Write(images))
            paths << images.Path(picture.name);
        for (const QString& path : paths) {
            dorvane::DibImage loaded;
            QCOMPARE(dorvane::LoadImageFile(path, loaded), 0);
            QCOMPARE(view.LoadImageFile(path), 0);
            view.ResetRegion();
            view.m_zoomImage = 1;
            const dorvane::ReadResult expected = dorvane::Read(loaded, view.Settings());   // zoom included
            view.OnRead();
            const CRect roi = view.m_roi;
            QCOMPARE(QList<int>({roi.left, roi.top, roi.right, roi.bottom}),
                     QList<int>({0, 0, 2 * loaded.width - 1, 2 * loaded.height - 1}));
            const CRect engine = view.m_dib.GetRoi();
            QCOMPARE(engine.right, 2 * loaded.width - 1);
            QCOMPARE(view.m_found, expected.Decoded() ? 1 : 0);
            if (expected.Decoded())
                QCOMPARE(prompts.shown.last().text, QString::fromStdString(expected.symbols.front().text));
        }
    }

    // The grid counts are the symbol's just read, before the view repaints
    // (the dialog is up then), also after a failed read.
    void gridCountsAreTheSymbolJustRead()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        view.resize(300, 300);
        view.m_showGrid = 1;
        TestImages images;
        dmtest::RenderedSymbol symbol;
        QList<int> countsShown;
        prompts.onExec = [&](QDialog&) {
            countsShown << view.m_gridRows << view.m_gridCols << view.m_found;
            return int(QDialog::Accepted);
        };
        const QString big = SymbolImage(images, QStringLiteral("big.png"), dmtest::BuildAsciiSymbol("A LONGER TEXT FOR 24", 7), symbol);
        const QString small = SymbolImage(images, QStringLiteral("small.png"), dmtest::BuildAsciiSymbol("EIGHTEEN", 4), symbol);
        QCOMPARE(view.LoadImageFile(big), 0);
        view.OnRead();
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("blank.png"), 60, 60)), 0);
        view.OnRead();
        QCOMPARE(view.LoadImageFile(small), 0);
        view.ResetRegion();   // the blank picture's region would cut the symbol off
        view.OnRead();
        QCOMPARE(countsShown, (QList<int>{24, 24, 1, 0, 0, 0, 18, 18, 1}));
    }

    // Sizes as the result dialog names them: the engine's columns x rows
    // for the ECC200 sizes (as documented), the extension sizes by their
    // names, rows x columns.
    void codeSizeNames_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("shown");
        QTest::newRow("square") << 16 << 16 << "16x16";
        QTest::newRow("ECC200 rectangle") << 8 << 18 << "18x8";
        QTest::newRow("ECC200 16 x 48") << 16 << 48 << "48x16";
        QTest::newRow("DMRE 8 x 48") << 8 << 48 << "8x48";
        QTest::newRow("DMRE 26 x 40") << 26 << 40 << "26x40";
    }
    void codeSizeNames()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, shown);
        const CSize size = ShownCodeSize(rows, columns);
        QCOMPARE(QStringLiteral("%1x%2").arg(size.cx).arg(size.cy), shown);
    }

    // A DMRE read by the photo reader is named 8x48; a failed read names
    // no size and no module size, even with a size forced.
    void readSizesAreOnlyThoseFound()
    {
        ResultCatcher prompts;
        CDorvaneDoc doc;
        CDorvaneView view(&doc);
        TestImages images;
        dmtest::RenderOptions options;
        options.moduleSize = 6;
        options.quietZone = 4;
        images.Save(QStringLiteral("dmre.png"), hard::Rendered("DMRE 8 BY 48", hard::kDmre8x48, options));
        QCOMPARE(view.LoadImageFile(images.Path(QStringLiteral("dmre.png"))), 0);
        view.m_effort = 2;
        view.OnRead();
        QCOMPARE(prompts.shown.last().text, QStringLiteral("DMRE 8 BY 48"));
        QVERIFY2(prompts.shown.last().info.startsWith(QStringLiteral("Code size 8x48\nModule size 6x6\n")),
                 qPrintable(prompts.shown.last().info));
        QCOMPARE(view.m_gridRows, 8);
        QCOMPARE(view.m_gridCols, 48);

        view.m_effort = 0;
        view.m_rows = 12;
        view.m_columns = 12;
        QCOMPARE(view.LoadImageFile(images.Grey(QStringLiteral("blank.png"), 64, 64)), 0);
        view.OnRead();
        QVERIFY2(prompts.shown.last().info.startsWith(QStringLiteral("Code size 0x0\nModule size 0x0\nAngle 0.0\n")),
                 qPrintable(prompts.shown.last().info));
    }

    // The outline is drawn on the symbol's outer module edges: where the
    // view draws each corner the read gives lies within half a pixel, on
    // average, of where the symbol's corner truly is (upright and turned).
    void outlineIsDrawnOnTheModuleEdges()
    {
        for (double degrees : {0.0, 90.0, 180.0, 270.0, 10.0}) {
            ResultCatcher prompts;
            CDorvaneDoc doc;
            CDorvaneView view(&doc);
            TestImages images;
            dmtest::RenderOptions options;
            options.moduleSize = 8;
            options.quietZone = 4;
            options.rotationDegrees = degrees;
            dmtest::RenderedSymbol symbol = dmtest::RenderSymbol(dmtest::BuildAsciiSymbol("EDGES").modules, options);
            images.Save(QStringLiteral("edges.png"), hard::ToQImage(symbol.pixels));
            QCOMPARE(view.LoadImageFile(images.Path(QStringLiteral("edges.png"))), 0);
            view.OnRead();
            QCOMPARE(view.m_found, 1);
            const QSize image(view.m_image.width, view.m_image.height);
            const QSize window = image * 4;
            QPointF off;
            for (int k = 0; k < 4; ++k) {
                const QPointF drawn = OverlayToWindow(window, image, false).map(QPointF(view.m_corners[k].x, view.m_corners[k].y));
                const QPointF truly = ImageToWindow(window, image, false)
                                          .map(QPointF(symbol.corners[size_t(k)].x, symbol.corners[size_t(k)].y));
                off += (drawn - truly) / 4.0 / 4.0;   // mean, in image pixels
            }
            QVERIFY2(std::abs(off.x()) <= 0.5 && std::abs(off.y()) <= 0.5,
                     qPrintable(QStringLiteral("%1 degrees: off by %2, %3").arg(degrees).arg(off.x()).arg(off.y())));
        }
    }
    // The region of interest limits the read as the image view takes it,
    // mirrored or not: a region around the symbol reads it, one beside it
    // does not.
    void regionLimitsTheRead()
    {
        for (bool mirror : {false, true}) {
            ResultCatcher prompts;
            CDorvaneDoc doc;
            CDorvaneView view(&doc);
            TestImages images;
            dmtest::RenderOptions options;
            options.moduleSize = 6;
            options.mirror = mirror;
            options.width = 400;
            options.height = 200;
            options.centre = dmtest::Point2{100, 100};
            images.Save(QStringLiteral("region.png"),
                        hard::ToQImage(dmtest::RenderSymbol(dmtest::BuildAsciiSymbol("REGION").modules, options).pixels));
            QCOMPARE(view.LoadImageFile(images.Path(QStringLiteral("region.png"))), 0);
            view.m_mirror = mirror;
            // In the image view's coordinates x runs from the right edge under mirroring.
            auto x = [mirror](int picture) { return mirror ? 400 - picture : picture; };
            view.m_roi = {std::min(x(30), x(170)), 20, std::max(x(30), x(170)), 180};
            view.OnRead();
            QCOMPARE(prompts.shown.last().text, QStringLiteral("REGION"));
            view.m_roi = {std::min(x(210), x(390)), 20, std::max(x(210), x(390)), 180};
            view.OnRead();
            QCOMPARE(view.m_found, 0);
        }
    }
};

QTEST_MAIN(ReadCommandTest)
#include "ReadCommandTest.moc"
