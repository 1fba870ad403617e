// Image files written for a test into a scratch folder.
#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstring>

#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"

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
    // A rendered symbol (7-pixel modules, a quiet zone of 4, turned by 10
    // degrees) saved as an 8-bit grey PNG; geometry receives its corners in
    // image coordinates.
    QString Symbol(const QString& name, const dmtest::BuiltSymbol& built,
                   dmtest::RenderedSymbol* geometry = nullptr)
    {
        dmtest::RenderOptions options;
        options.moduleSize = 7;
        options.quietZone = 4;
        options.rotationDegrees = 10;
        dmtest::RenderedSymbol symbol = dmtest::RenderSymbol(built.modules, options);
        QImage image(symbol.pixels.width, symbol.pixels.height, QImage::Format_Grayscale8);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y),
                        symbol.pixels.AttachBits() + qsizetype(y) * symbol.pixels.AttachPitch(),
                        size_t(image.width()));
        if (geometry)
            *geometry = symbol;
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
