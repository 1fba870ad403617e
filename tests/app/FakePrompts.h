// Answers the program's modal pieces without a person: queued file dialog
// answers, recorded message boxes, and a hook that runs each modal dialog.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "Prompts.h"

class FakePrompts : public Prompts {
public:
    FakePrompts() { Prompts::Install(this); }
    ~FakePrompts() override { Prompts::Install(nullptr); }

    QStringList openFileAnswers;        // one per OpenFile, empty string = cancel
    QList<QStringList> openFilesAnswers;
    QStringList saveAnswers;
    QStringList messages;               // every message box text, in order
    QStringList savePrompts;            // the names SaveFile proposed
    QStringList saveFilters;
    QStringList saveSuffixes;
    QStringList openFilters;
    // Runs a modal dialog; by default it is closed with Accepted untouched.
    std::function<int(QDialog&)> onExec;
    int execCount = 0;

    QString OpenFile(QWidget*, const QString& filter) override
    {
        openFilters << filter;
        return openFileAnswers.isEmpty() ? QString() : openFileAnswers.takeFirst();
    }
    QStringList OpenFiles(QWidget*, const QString& filter) override
    {
        openFilters << filter;
        return openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.takeFirst();
    }
    QString SaveFile(QWidget*, const QString& proposed, const QString& filter,
                     const QString& suffix) override
    {
        savePrompts << proposed;
        saveFilters << filter;
        saveSuffixes << suffix;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void Message(QWidget*, QMessageBox::Icon, const QString& text) override { messages << text; }
    int Exec(QDialog& dialog) override
    {
        ++execCount;
        return onExec ? onExec(dialog) : int(QDialog::Accepted);
    }
};
