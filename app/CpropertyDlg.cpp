/*
 * Builds the Reader Properties dialog and moves the reader properties between its public int
 * members and its controls. DoModal fills the controls from the members through ShowMembers. OnOK
 * parses every field, warns about and focuses the first bad one, and writes the members only when
 * all pass. Four fields are checked against ranges looked up by name in the read library's option
 * table, and the rest only for being integers. The effort choices also come from that table.
 */
#include "CpropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CommandIds.h"
#include "DialogUnits.h"
#include "Prompts.h"
#include "ReadOptions.h"

namespace {

// Every numeric field has the same 40 by 14 dialog-unit size.
QLineEdit* Edit(QWidget* parent, int id, int x, int y)
{
    auto* edit = new QLineEdit(parent);
    dlu::Place(edit, id, x, y, 40, 14);
    return edit;
}

// A label left of its field, ending short of the field's column.
void Label(QWidget* parent, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, parent);
    dlu::Place(label, 0, x, y, width, 8);
}

QCheckBox* Check(QWidget* parent, int id, const QString& text, int x, int y, int w)
{
    auto* box = new QCheckBox(text, parent);
    dlu::Place(box, id, x, y, w, 10);
    return box;
}

}  // namespace

CpropertyDlg::CpropertyDlg(QWidget* parent) : QDialog(parent)
{
    dlu::SetupDialog(this, QStringLiteral("Reader Properties"), 220, 158);

    Label(this, QStringLiteral("Edge threshold"), 7, 7, 50);
    Label(this, QStringLiteral("Module size"), 7, 27, 50);
    Label(this, QStringLiteral("Timeout"), 7, 47, 50);
    Label(this, QStringLiteral("Straightness"), 7, 66, 50);
    Label(this, QStringLiteral("Rows"), 7, 85, 50);
    Label(this, QStringLiteral("Gap"), 7, 104, 50);
    Label(this, QStringLiteral("Adaptive %"), 110, 7, 46);
    Label(this, QStringLiteral("Columns"), 110, 85, 46);

    m_edgeThresholdEdit = Edit(this, 1000, 60, 7);
    m_moduleSizeEdit = Edit(this, 1001, 60, 27);
    m_timeoutEdit = Edit(this, 1002, 60, 47);
    m_straightnessEdit = Edit(this, 1005, 60, 66);
    m_rowsEdit = Edit(this, 1003, 59, 85);
    m_gapEdit = Edit(this, 1015, 59, 104);
    m_adaptiveEdit = Edit(this, 1017, 158, 7);
    m_zoomCheck = Check(this, 1018, QStringLiteral("Zoom image"), 158, 27, 55);
    m_disableEccCheck = Check(this, 1008, QStringLiteral("Disable ECC"), 158, 47, 55);
    m_mirrorCheck = Check(this, 1016, QStringLiteral("Mirror"), 158, 66, 33);
    m_columnsEdit = Edit(this, 1004, 158, 85);

    // The reader choice, in the free space below the properties, framed as
    // a group of its own; the eleven properties keep their places, their
    // labels and their tab order (the choice is taken by the mouse).
    const dorvane::OptionRow* effort = dorvane::FindOption("effort");
    // The group box only frames the reader choice. The combo and the check box are children of the
    // dialog, not of the box.
    auto* reader = new QGroupBox(QStringLiteral("Reader"), this);
    dlu::Place(reader, 0, 7, 119, 150, 35);
    m_effortCombo = new QComboBox(this);
    const char* const readers[] = {"Classic chain", "With second sampling", "Photographs, every symbol"};
    // Offers one entry per effort value from the option's minimum up to its maximum, stopping
    // after the three names available. For example, a range of 0 to 5 yields entries 0, 1 and 2.
    // Each item's data holds its effort value, so ShowMembers and OnOK match by value, not by
    // index.
    for (long long e = effort->min; e <= effort->max && e < static_cast<long long>(std::size(readers)); ++e)
        m_effortCombo->addItem(QString::fromLatin1(readers[e]), int(e));
    m_effortCombo->setToolTip(QString::fromLatin1(effort->help));
    dlu::Place(m_effortCombo, 1019, 12, 128, 100, 12);
    m_tryHarderCheck = Check(this, 1020, QStringLiteral("Try harder"), 12, 142, 60);
    m_tryHarderCheck->setToolTip(QString::fromLatin1(dorvane::FindOption("try_harder")->help));
    // Click focus keeps both controls out of the keyboard tab chain built below.
    m_effortCombo->setFocusPolicy(Qt::ClickFocus);
    m_tryHarderCheck->setFocusPolicy(Qt::ClickFocus);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    dlu::Place(ok, IDOK, 163, 120, 50, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    dlu::Place(cancel, IDCANCEL, 163, 137, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CpropertyDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    QWidget* order[] = {m_edgeThresholdEdit, m_moduleSizeEdit, m_timeoutEdit, m_straightnessEdit,
                        m_rowsEdit,          m_gapEdit,        m_adaptiveEdit, m_zoomCheck,
                        m_disableEccCheck,   m_mirrorCheck,    m_columnsEdit,  ok,
                        cancel};
    // Chains consecutive pairs: the thirteen widgets give twelve setTabOrder calls, ending at
    // Cancel.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

int CpropertyDlg::DoModal()
{
    ShowMembers();
    // Focus starts on the first field each time the dialog opens.
    m_edgeThresholdEdit->setFocus();
    return Prompts::Current().Exec(*this);
}

void CpropertyDlg::ShowMembers()
{
    m_edgeThresholdEdit->setText(QString::number(m_edgeThreshold));
    m_moduleSizeEdit->setText(QString::number(m_moduleSize));
    m_timeoutEdit->setText(QString::number(m_timeout));
    m_straightnessEdit->setText(QString::number(m_straightness));
    m_rowsEdit->setText(QString::number(m_rows));
    m_gapEdit->setText(QString::number(m_gap));
    m_adaptiveEdit->setText(QString::number(m_adaptive));
    m_zoomCheck->setChecked(m_zoomImage != 0);
    m_disableEccCheck->setChecked(m_disableEcc != 0);
    m_mirrorCheck->setChecked(m_mirror != 0);
    m_columnsEdit->setText(QString::number(m_columns));
    // findData answers -1 when m_effort is not among the entries. The max with 0 then selects the
    // first entry, and an accepted OK stores that entry's value.
    m_effortCombo->setCurrentIndex(std::max(0, m_effortCombo->findData(m_effort)));
    m_tryHarderCheck->setChecked(m_tryHarder != 0);
}

bool CpropertyDlg::ReadInt(QLineEdit* edit, int& value, bool ranged, int min, int max)
{
    bool ok = false;
    // Trimming lets surrounding spaces pass. An empty field, non-digits or a value beyond int
    // range make toInt fail, which gives the plain integer message.
    const int v = edit->text().trimmed().toInt(&ok);
    QString message;
    if (!ok)
        message = QStringLiteral("Please enter an integer.");
    else if (ranged && (v < min || v > max))
        message = QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
    // On failure, value is left untouched and the field is focused with its text selected, so the
    // user can retype while the dialog stays open.
    if (!message.isEmpty()) {
        Prompts::Current().Message(this, QMessageBox::Warning, message);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = v;
    return true;
}

bool CpropertyDlg::ReadOption(QLineEdit* edit, int& value, const char* option)
{
    const dorvane::OptionRow* row = dorvane::FindOption(option);
    // The option's bounds are narrowed to int before ReadInt compares against them.
    return ReadInt(edit, value, true, int(row->min), int(row->max));
}

// Fields are checked in this order: columns, module size, rows, edge threshold, timeout,
// straightness, gap, adaptive. The || chains stop at the first failure, so only one warning
// appears per OK.
void CpropertyDlg::OnOK()
{
    // Read into locals first: nothing changes until every field passes.
    int columns, moduleSize, rows, edgeThreshold, timeout, straightness, gap, adaptive;
    // The ranges checked are the reader options' own (the same as the
    // dialog's documented ones); the other fields take any integer.
    if (!ReadOption(m_columnsEdit, columns, "columns") || !ReadOption(m_moduleSizeEdit, moduleSize, "module_size") ||
        !ReadOption(m_rowsEdit, rows, "rows") || !ReadInt(m_edgeThresholdEdit, edgeThreshold) ||
        !ReadInt(m_timeoutEdit, timeout))
        return;
    const int disableEcc = m_disableEccCheck->isChecked() ? 1 : 0;
    if (!ReadInt(m_straightnessEdit, straightness) || !ReadInt(m_gapEdit, gap))
        return;
    const int mirror = m_mirrorCheck->isChecked() ? 1 : 0;
    if (!ReadOption(m_adaptiveEdit, adaptive, "adaptive"))
        return;
    const int zoomImage = m_zoomCheck->isChecked() ? 1 : 0;

    // Every field has passed, so all members are written together.
    m_columns = columns;
    m_moduleSize = moduleSize;
    m_rows = rows;
    m_edgeThreshold = edgeThreshold;
    m_timeout = timeout;
    m_disableEcc = disableEcc;
    m_straightness = straightness;
    m_gap = gap;
    m_mirror = mirror;
    m_adaptive = adaptive;
    m_zoomImage = zoomImage;
    // Stores the selected item's data, which is the effort value itself and not the combo index.
    m_effort = m_effortCombo->currentData().toInt();
    m_tryHarder = m_tryHarderCheck->isChecked() ? 1 : 0;
    // accept() comes only after the members are set, so a caller that sees an accepted dialog
    // reads the new values. Cancel leaves the members unchanged.
    accept();
}
