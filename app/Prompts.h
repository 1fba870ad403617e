// The program's modal pieces: file dialogs, message boxes and the running of
// modal dialogs. Everything modal goes through the current Prompts object so
// tests can install one that answers without a person.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

class Prompts {
public:
    virtual ~Prompts() = default;

    // Full path of an existing file, or empty when cancelled.
    virtual QString OpenFile(QWidget* parent, const QString& filter);
    // Full paths of one or more existing files, empty when cancelled.
    virtual QStringList OpenFiles(QWidget* parent, const QString& filter);
    // Full path to write (asks before replacing), empty when cancelled.
    virtual QString SaveFile(QWidget* parent, const QString& proposedName,
                             const QString& filter, const QString& defaultSuffix);
    virtual void Message(QWidget* parent, QMessageBox::Icon icon, const QString& text);
    // Runs a prepared dialog modally and answers QDialog::Accepted or Rejected.
    virtual int Exec(QDialog& dialog);

    // The object in use; a default one until Install replaces it.
    static Prompts& Current();
    // Installs another object (not owned); nullptr restores the default.
    static void Install(Prompts* prompts);
};
