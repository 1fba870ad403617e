// The properties dialog: what it shows, the order in which OK checks the
// fields, and that nothing reaches the view until all pass.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CDorvaneDoc.h"
#include "CDorvaneView.h"
#include "CommandIds.h"
#include "DialogUnits.h"
#include "FakePrompts.h"

namespace {

// The eight edit ids in the order the tests read and fill them. By the label test: threshold 1000,
// module size 1001, timeout 1002, straightness 1005, rows 1003, gap 1015, adaptive 1017, columns
// 1004.
const int kEdits[] = {1000, 1001, 1002, 1005, 1003, 1015, 1017, 1004};
// Check box ids, checked below as Zoom image 1018, Disable ECC 1008 and Mirror 1016.
const int kChecks[] = {1018, 1008, 1016};

QLineEdit* Edit(QDialog& d, int id)
{
    return dlu::Control<QLineEdit>(&d, id);
}

// Members are built in declaration order, so doc exists before view takes its address.
struct Fixture {
    FakePrompts prompts;
    CDorvaneDoc doc;
    CDorvaneView view{&doc};
    // Collects the view's eleven properties in one fixed order so a whole before-and-after state
    // compares in one QCOMPARE. The order is not kEdits: the three check flags come before
    // columns, which is last.
    QList<int> ViewProperties() const
    {
        const CDorvaneView& v = view;
        return {v.m_edgeThreshold, v.m_moduleSize, v.m_timeout, v.m_straightness, v.m_rows,
                v.m_gap, v.m_adaptive, v.m_zoomImage, v.m_disableEcc, v.m_mirror, v.m_columns};
    }
};

}  // namespace

class PropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheViewsValues()
    {
        Fixture f;
        QStringList texts;
        QList<bool> checks;
        QString title;
        // Replaces the modal loop: reads the controls as the view filled them, then rejects so
        // nothing is written back.
        f.prompts.onExec = [&](QDialog& d) {
            title = d.windowTitle();
            for (int id : kEdits)
                texts << Edit(d, id)->text();
            for (int id : kChecks)
                checks << dlu::Control<QCheckBox>(&d, id)->isChecked();
            return int(QDialog::Rejected);
        };
        f.view.OnProperties();
        QCOMPARE(title, QStringLiteral("Reader Properties"));
        // In kEdits order: threshold 20, module size 6, timeout 1000, adaptive 50, the rest 0.
        QCOMPARE(texts, (QStringList{"20", "6", "1000", "0", "0", "0", "50", "0"}));
        QCOMPARE(checks, (QList<bool>{false, false, false}));
    }

    void labelsAndTabOrder()
    {
        Fixture f;
        // Reads the view's dialog member directly, with no OnProperties run; labels come in
        // findChildren order.
        QDialog& d = f.view.m_propertyDlg;
        QStringList labels;
        for (QLabel* label : d.findChildren<QLabel*>())
            labels << label->text();
        QCOMPARE(labels, (QStringList{"Edge threshold", "Module size", "Timeout", "Straightness",
                                      "Rows", "Gap", "Adaptive %", "Columns"}));
        QCOMPARE(dlu::Control<QCheckBox>(&d, 1018)->text(), QStringLiteral("Zoom image"));
        QCOMPARE(dlu::Control<QCheckBox>(&d, 1008)->text(), QStringLiteral("Disable ECC"));
        QCOMPARE(dlu::Control<QCheckBox>(&d, 1016)->text(), QStringLiteral("Mirror"));
        // The final 1000 repeats the first id, so the loop also checks that Tab wraps from Cancel
        // to the first field.
        const int order[] = {1000, 1001, 1002, 1005, 1003, 1015, 1017, 1018, 1008, 1016, 1004, IDOK,
                             IDCANCEL, 1000};
        // Compares each id with its successor: 13 pairs for 14 entries.
        for (size_t i = 0; i + 1 < std::size(order); ++i) {
            QWidget* next = dlu::Control(&d, order[i])->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))   // what Tab skips
                next = next->nextInFocusChain();
            // Controls carry their id in the "controlId" property, which is how a focused widget
            // is matched to a field.
            QCOMPARE(next->property("controlId").toInt(), order[i + 1]);
        }
    }

    // Rows with two bad fields fix the check order, since only the first one checked may fail.
    // Columns is checked before module size, module size before rows, and threshold and gap before
    // adaptive.
    void okChecksFieldsInOrder_data()
    {
        // Rows and columns take 0 to 144, module size 2 to 100 and adaptive 0 to 100. Threshold,
        // timeout and gap only need to be integers.
        QTest::addColumn<QList<int>>("ids");      // fields to change
        QTest::addColumn<QStringList>("values");  // their new texts
        QTest::addColumn<int>("failing");         // the field that keeps the dialog open
        QTest::addColumn<QString>("message");
        QTest::newRow("columns before module size") << QList<int>{1004, 1001} << QStringList{"145", "1"}
                                                    << 1004 << "Please enter an integer between 0 and 144.";
        QTest::newRow("module size 1") << QList<int>{1001} << QStringList{"1"} << 1001
                                       << "Please enter an integer between 2 and 100.";
        QTest::newRow("module size before rows") << QList<int>{1003, 1001} << QStringList{"-1", "101"}
                                                 << 1001 << "Please enter an integer between 2 and 100.";
        QTest::newRow("rows 145") << QList<int>{1003} << QStringList{"145"} << 1003
                                  << "Please enter an integer between 0 and 144.";
        QTest::newRow("threshold not a number") << QList<int>{1000, 1017} << QStringList{"abc", "101"}
                                                << 1000 << "Please enter an integer.";
        // An empty text fails like letters do, with the plain integer message.
        QTest::newRow("timeout empty") << QList<int>{1002} << QStringList{""} << 1002
                                       << "Please enter an integer.";
        QTest::newRow("gap before adaptive") << QList<int>{1015, 1017} << QStringList{"x", "-5"} << 1015
                                             << "Please enter an integer.";
        QTest::newRow("adaptive 101") << QList<int>{1017} << QStringList{"101"} << 1017
                                      << "Please enter an integer between 0 and 100.";
    }
    void okChecksFieldsInOrder()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, values);
        QFETCH(int, failing);
        QFETCH(QString, message);
        Fixture f;
        const QList<int> before = f.ViewProperties();
        QWidget* focused = nullptr;
        bool stayedOpen = false;
        f.prompts.onExec = [&](QDialog& d) {
            for (int i = 0; i < ids.size(); ++i)
                Edit(d, ids[i])->setText(values[i]);
            // -1 is neither Accepted nor Rejected, so if it is still there after the click, OK
            // neither accepted nor closed the dialog.
            d.setResult(-1);
            dlu::Control<QPushButton>(&d, IDOK)->click();
            stayedOpen = d.result() == -1;
            // OK must move focus to the field it refused, so the user lands on it.
            focused = d.focusWidget();
            return int(QDialog::Rejected);  // then the user cancels
        };
        f.view.OnProperties();
        QVERIFY(stayedOpen);
        // Exactly one message: OK stops at the first bad field rather than reporting each.
        QCOMPARE(f.prompts.messages, QStringList{message});
        QVERIFY(focused);
        QCOMPARE(focused->property("controlId").toInt(), failing);
        // Unchanged values show that a refused OK copies no field to the view.
        QCOMPARE(f.ViewProperties(), before);
    }

    void okCopiesEveryFieldBack()
    {
        Fixture f;
        f.prompts.onExec = [&](QDialog& d) {
            // Timeout -5 passes, adaptive 0 and columns 144 sit on their range limits.
            const QStringList texts = {"300", "8", "-5", "40", "12", "9", "0", "144"};
            for (int i = 0; i < 8; ++i)
                Edit(d, kEdits[i])->setText(texts[i]);
            for (int id : kChecks)
                dlu::Control<QCheckBox>(&d, id)->setChecked(true);
            dlu::Control<QPushButton>(&d, IDOK)->click();
            // Returns what the OK click left as the result (Accepted) as the exec result seen by
            // OnProperties.
            return d.result();
        };
        f.view.OnProperties();
        QVERIFY(f.prompts.messages.isEmpty());
        // Threshold, timeout, straightness and gap have no range of their own.
        QCOMPARE(f.ViewProperties(), (QList<int>{300, 8, -5, 40, 12, 9, 0, 1, 1, 1, 144}));
    }

    // The rectangular extension sizes are sizes like any other: entered as
    // Rows and Columns they fix the reader's size, and the result dialog
    // reports it. Transposed, they are no size and the size is automatic.
    void extensionSizeReachesTheReader_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("codeSize");  // as the reader's record holds it: columns x rows
        QTest::newRow("8 x 48") << "8" << "48" << "48x8";
        QTest::newRow("8 x 144") << "8" << "144" << "144x8";
        QTest::newRow("26 x 40") << "26" << "40" << "40x26";
        // Both pairs pass the dialog, which only checks 0 to 144. The reader still gets no size
        // and shows 0x0.
        QTest::newRow("48 x 8: automatic") << "48" << "8" << "0x0";
        QTest::newRow("26 x 41: automatic") << "26" << "41" << "0x0";
    }
    void extensionSizeReachesTheReader()
    {
        QFETCH(QString, rows);
        QFETCH(QString, columns);
        QFETCH(QString, codeSize);
        Fixture f;
        f.prompts.onExec = [&](QDialog& d) {
            Edit(d, 1003)->setText(rows);
            Edit(d, 1004)->setText(columns);
            dlu::Control<QPushButton>(&d, IDOK)->click();
            return d.result();
        };
        f.view.OnProperties();
        QVERIFY(f.prompts.messages.isEmpty());
        // The dialog copies rows and columns as typed, whether or not they name a size.
        QCOMPARE(f.view.m_rows, rows.toInt());
        QCOMPARE(f.view.m_columns, columns.toInt());

        QString info;
        // A second hook catches the result dialog that OnRead opens and keeps its info label,
        // 1009.
        f.prompts.onExec = [&](QDialog& d) {
            info = dlu::Control<QLabel>(&d, 1009)->text();
            return int(QDialog::Accepted);
        };
        f.view.OnRead();  // nothing loaded: the read fails, the reader keeps the size
        // A failed read names no size it did not find.
        QVERIFY2(info.startsWith(QStringLiteral("Code size 0x0\nModule size 0x0\n")), qPrintable(info));
        // The record holds columns x rows, so 8 rows and 48 columns read back as "48x8".
        const CSize size = f.view.m_code.GetSize();
        QCOMPARE(QStringLiteral("%1x%2").arg(size.cx).arg(size.cy), codeSize);
    }

    void cancelDiscardsEdits()
    {
        Fixture f;
        const QList<int> before = f.ViewProperties();
        // Every field becomes 7 and every box ticked, so any leak through Cancel would change the
        // compared list.
        f.prompts.onExec = [&](QDialog& d) {
            for (int id : kEdits)
                Edit(d, id)->setText(QStringLiteral("7"));
            for (int id : kChecks)
                dlu::Control<QCheckBox>(&d, id)->setChecked(true);
            dlu::Control<QPushButton>(&d, IDCANCEL)->click();
            // Cancel leaves Rejected, which OnProperties gets as the exec result.
            return d.result();
        };
        f.view.OnProperties();
        QCOMPARE(f.ViewProperties(), before);
    }
};

// Builds main, which runs each private slot, feeding each _data slot's rows to its namesake.
QTEST_MAIN(PropertiesTest)
#include "PropertiesTest.moc"
