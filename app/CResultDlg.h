// "Read Result": the outcome of one Read command, modal.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

class CResultDlg : public QDialog {
    Q_OBJECT
public:
    explicit CResultDlg(QWidget* parent = nullptr);

    // Shows the four texts in their controls and runs the dialog modally.
    int DoModal();

    QString m_status;  // the engine's status report
    QString m_text;    // the decoded text
    QString m_time;    // the read time
    QString m_info;    // size, module size, angle, error count, structured append

private:
    QPlainTextEdit* m_textEdit;
    QLabel* m_statusLabel;
    QLabel* m_timeLabel;
    QLabel* m_infoLabel;
};
