// Image files written for a test into a scratch folder.
#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

class TestImages {
public:
    // A grey PNG of the given size.
    QString Grey(const QString& name, int width, int height, int level = 200)
    {
        QImage image(width, height, QImage::Format_Grayscale8);
        image.fill(QColor(level, level, level));
        return Save(name, image);
    }
    // A 1-bit PNG.
    QString Mono(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_Mono);
        image.fill(1);
        return Save(name, image);
    }
    QString Save(const QString& name, const QImage& image)
    {
        const QString path = m_dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // A file that no image reader accepts.
    QString NotAnImage(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("this is not an image\n");
        return path;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
