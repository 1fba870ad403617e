// The document. It holds no data: it only carries the title shown in the
// main window and the path of the file it was opened from or saved to.
#pragma once

#include <QObject>
#include <QString>

class CDorvaneDoc : public QObject {
    Q_OBJECT
public:
    explicit CDorvaneDoc(QObject* parent = nullptr);

    // Resets the document: no path, the untitled name as title.
    bool OnNewDocument();
    // Opens a file as the document: reads nothing, takes the file's name as
    // title and remembers it in the recent-file list. False when the file
    // cannot be opened for reading.
    bool OnOpenDocument(const QString& path);
    // Writes the document (an empty file) and takes the file's name as title.
    bool OnSaveDocument(const QString& path);
    // Ctrl+S: asks for a file name and saves there.
    void OnFileSave();

    void SetTitle(const QString& title);
    QString GetTitle() const { return m_title; }
    QString GetPathName() const { return m_pathName; }

    static QString UntitledName() { return QStringLiteral("Untitled"); }

signals:
    void TitleChanged(const QString& title);

private:
    QString m_title;
    QString m_pathName;
};
