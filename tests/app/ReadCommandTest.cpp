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
        const QPoint c1 = ImageToWindow(view.size(), QSize(view.m_image.width, view.m_image.height), false)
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
        QCOMPARE(std::string(view.m_code.GetText()), std::string("]d4\\000026G\xC3\xA9"));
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
};

QTEST_MAIN(ReadCommandTest)
#include "ReadCommandTest.moc"
