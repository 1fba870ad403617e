/*
 * Keeps only the document title and emits TitleChanged on each change; a new document takes the
 * untitled name, and saving only shows a message.
 */
#include "CDorvaneDoc.h"

#include "Prompts.h"

CDorvaneDoc::CDorvaneDoc(QObject* parent) : QObject(parent), m_title(UntitledName()) {}

bool CDorvaneDoc::OnNewDocument()
{
    SetTitle(UntitledName());
    return true;
}

void CDorvaneDoc::OnFileSave()
{
    Prompts::Current().Message(nullptr, QMessageBox::Information, NothingToSaveText());
}

void CDorvaneDoc::SetTitle(const QString& title)
{
    m_title = title;
    emit TitleChanged(m_title);
}
