#include "CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "CommandIds.h"
#include "DialogUnits.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    dlu::SetupDialog(this, QStringLiteral("About Dorvane"), 219, 73);

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/dorvane.xpm")));
    dlu::Place(icon, 0, 11, 17, 21, 20);

    auto* text = new QLabel(
        QStringLiteral("Dorvane Version 1.4\n \nData Matrix ECC200 code reader evaluation"), this);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dlu::Place(text, 0, 40, 10, 130, 30);

    auto* line = new QLabel(QStringLiteral("Copyright (C) 2026 Quenmoor"), this);
    line->setAlignment(Qt::AlignCenter);
    dlu::Place(line, 0, 7, 52, 205, 8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    // Given the IDOK id, unlike the labels' id 0.
    dlu::Place(ok, IDOK, 162, 7, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Comes after every child has been placed, so it sees all of them.
    dlu::FitTexts(this);
}
