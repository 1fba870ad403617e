/*
 * Builds the Read Result dialog at fixed dialog-unit positions. Each time DoModal runs, it copies
 * the four public strings into their controls, so callers set m_status, m_text, m_time and m_info
 * before calling it.
 */
#include "CResultDlg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CommandIds.h"
#include "DialogUnits.h"
#include "Prompts.h"

namespace {

// A top-aligned, word-wrapped label, placed in dialog units under the given control id.
QLabel* Static(QWidget* parent, int id, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    dlu::Place(label, id, x, y, w, h);
    return label;
}

}  // namespace

CResultDlg::CResultDlg(QWidget* parent) : QDialog(parent)
{
    dlu::SetupDialog(this, QStringLiteral("Read Result"), 186, 167);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    dlu::Place(ok, IDOK, 129, 7, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With wrapping off and both scroll bars always shown, long decoded lines scroll sideways
    // instead of breaking.
    dlu::Place(m_textEdit, 1005, 7, 7, 116, 49);

    m_statusLabel = Static(this, 1006, QString(), 7, 65, 172, 22);
    m_timeLabel = Static(this, 1007, QString(), 134, 45, 37, 8);
    m_timeLabel->setWordWrap(false);
    Static(this, 1008, QStringLiteral("Read time"), 134, 31, 37, 8)->setWordWrap(false);
    m_infoLabel = Static(this, 1009, QString(), 7, 91, 172, 69);
    ok->setFocus();
}

int CResultDlg::DoModal()
{
    m_statusLabel->setText(m_status);
    m_textEdit->setPlainText(m_text);
    m_timeLabel->setText(m_time);
    m_infoLabel->setText(m_info);
    // FitTexts runs after the texts are set, so it works on the texts this run actually shows.
    dlu::FitTexts(this);
    return Prompts::Current().Exec(*this);
}
