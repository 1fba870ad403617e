// The document. It holds no data: it only carries the title shown in the
// main window.
#pragma once

#include <QObject>
#include <QString>

class CDorvaneDoc : public QObject {
    Q_OBJECT
public:
    explicit CDorvaneDoc(QObject* parent = nullptr);

    // Resets the document: the untitled name as title.
    bool OnNewDocument();
    // Ctrl+S. The document holds no data, so there is nothing to write: it
    // says so and leaves every file alone. (Saving the empty document used
    // to offer the image's own name and leave that image at 0 bytes.)
    void OnFileSave();

    void SetTitle(const QString& title);
    QString GetTitle() const { return m_title; }

    static QString UntitledName() { return QStringLiteral("Untitled"); }
    static QString NothingToSaveText()
    {
        return QStringLiteral("There is nothing to save: the document holds no data. "
                              "Images are never written.");
    }

signals:
    void TitleChanged(const QString& title);

private:
    QString m_title;
};
