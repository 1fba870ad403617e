#include "CDorvaneDoc.h"

#include <QFile>
#include <QFileInfo>

#include "Prompts.h"
#include "RecentFiles.h"

CDorvaneDoc::CDorvaneDoc(QObject* parent) : QObject(parent), m_title(UntitledName()) {}

bool CDorvaneDoc::OnNewDocument()
{
    m_pathName.clear();
    SetTitle(UntitledName());
    return true;
}

bool CDorvaneDoc::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_pathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    RecentFiles::Add(m_pathName);
    return true;
}

bool CDorvaneDoc::OnSaveDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.close();
    m_pathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    RecentFiles::Add(m_pathName);
    return true;
}

void CDorvaneDoc::OnFileSave()
{
    // Always ask, even for a document opened from the command line: that
    // file is normally an image, and saving the empty document over it
    // without asking would destroy it.
    const QString path = Prompts::Current().SaveFile(nullptr, m_title,
                                                     QStringLiteral("All Files (*)"), QString());
    if (path.isEmpty())
        return;
    if (!OnSaveDocument(path))
        Prompts::Current().Message(nullptr, QMessageBox::Warning,
                                   QStringLiteral("Cannot write the file %1.").arg(path));
}

void CDorvaneDoc::SetTitle(const QString& title)
{
    m_title = title;
    emit TitleChanged(m_title);
}
