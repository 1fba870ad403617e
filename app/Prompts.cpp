/*
 * Default prompts: each opens the matching Qt dialog or message box and returns its answer, and
 * Current prefers an installed object to the built-in default.
 */
#include "Prompts.h"

#include <QDialog>
#include <QFileDialog>

QString Prompts::OpenFile(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QStringList Prompts::OpenFiles(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

QString Prompts::SaveFile(QWidget* parent, const QString& proposedName, const QString& filter,
                          const QString& defaultSuffix)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposedName);
    // A cancelled dialog and an accepted one without a file both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void Prompts::Message(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QStringLiteral("Dorvane"), text, QMessageBox::Ok, parent);
    box.exec();
}

int Prompts::Exec(QDialog& dialog)
{
    return dialog.exec();
}

namespace {
Prompts* g_installed = nullptr;
}

Prompts& Prompts::Current()
{
    // The default exists for the whole run, so Current always has an object. An installed one is
    // not owned and must outlive its use.
    static Prompts standard;
    return g_installed ? *g_installed : standard;
}

void Prompts::Install(Prompts* prompts)
{
    g_installed = prompts;
}
