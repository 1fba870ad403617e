// "Reader Properties": the eleven reader properties, modal. OK checks every
// field in a fixed order and keeps the dialog open at the first bad one.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

class CpropertyDlg : public QDialog {
    Q_OBJECT
public:
    explicit CpropertyDlg(QWidget* parent = nullptr);

    // Shows the members in the controls and runs the dialog modally; on
    // Accepted the members hold the checked values.
    int DoModal();

    int m_edgeThreshold = 0;
    int m_moduleSize = 0;
    int m_timeout = 0;
    int m_straightness = 0;
    int m_rows = 0;
    int m_gap = 0;
    int m_adaptive = 0;
    int m_zoomImage = 0;
    int m_disableEcc = 0;
    int m_mirror = 0;
    int m_columns = 0;
    QCheckBox* m_zoomCheck = nullptr;
    // Beyond the eleven properties: the reader (the effort, 0 the classic
    // chain) and trying harder when nothing is read.
    int m_effort = 0;
    int m_tryHarder = 0;
    QComboBox* m_effortCombo = nullptr;
    QCheckBox* m_tryHarderCheck = nullptr;

    // OK: reads and checks the fields; closes only when all pass.
    void OnOK();

private:
    void ShowMembers();
    // Reads an integer field; shows the message, focuses the field and
    // answers false when it holds no integer or one outside [min, max].
    bool ReadInt(QLineEdit* edit, int& value, bool ranged = false, int min = 0, int max = 0);
    // The same with the range of the reader option of that name.
    bool ReadOption(QLineEdit* edit, int& value, const char* option);

    QLineEdit* m_edgeThresholdEdit;
    QLineEdit* m_moduleSizeEdit;
    QLineEdit* m_timeoutEdit;
    QLineEdit* m_straightnessEdit;
    QLineEdit* m_rowsEdit;
    QLineEdit* m_gapEdit;
    QLineEdit* m_adaptiveEdit;
    QCheckBox* m_disableEccCheck;
    QCheckBox* m_mirrorCheck;
    QLineEdit* m_columnsEdit;
};
