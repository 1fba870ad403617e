// The image formats that the installed Qt image readers can decode, for file
// dialogs and for picking image files out of a folder.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dorvane {

struct ImageFormat {
    QString description;   // e.g. "PNG image"
    QStringList patterns;  // e.g. {"*.png"}; "*.jpg", "*.jpeg" share one entry
};

// One entry per readable format, in the order Qt lists their MIME types.
QList<ImageFormat> ReadableFormats();

// Every pattern of every readable format, without repeats.
QStringList AllImagePatterns();

// True when the file name ends in one of the readable formats' suffixes
// (letter case ignored).
bool HasImageSuffix(const QString& fileName);

}  // namespace dorvane
