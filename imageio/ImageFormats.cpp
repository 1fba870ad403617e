/*
 * Builds the readable image formats from Qt's image readers, grouping suffix patterns by MIME
 * type, then derives a flat pattern list and a suffix test from it. The shared seen list puts each
 * pattern in exactly one entry, that of the first MIME type naming it.
 */
#include "ImageFormats.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace dorvane {

QList<ImageFormat> ReadableFormats()
{
    QList<ImageFormat> formats;
    QStringList seen;
    const QMimeDatabase mimes;
    for (const QByteArray& mime : QImageReader::supportedMimeTypes()) {
        ImageFormat format;
        for (const QByteArray& name : QImageReader::imageFormatsForMimeType(mime)) {
            const QString pattern = QStringLiteral("*.") + QString::fromLatin1(name).toLower();
            // A suffix already claimed by an earlier MIME type stays with that entry, so no
            // pattern repeats.
            if (!seen.contains(pattern)) {
                seen << pattern;
                format.patterns << pattern;
            }
        }
        // A MIME type whose suffixes were all claimed earlier gets no entry.
        if (format.patterns.isEmpty())
            continue;
        // The MIME database's comment ("PNG image") when it knows the type,
        // otherwise a description made from the first suffix.
        format.description = mimes.mimeTypeForName(QString::fromLatin1(mime)).comment();
        if (format.description.isEmpty())
            format.description = format.patterns.first().mid(2).toUpper() + QStringLiteral(" image");
        formats << format;
    }
    // Formats that no MIME type names still deserve an entry of their own.
    for (const QByteArray& name : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(name).toLower();
        if (seen.contains(pattern))
            continue;
        seen << pattern;
        formats << ImageFormat{QString::fromLatin1(name).toUpper() + QStringLiteral(" image"), {pattern}};
    }
    return formats;
}

QStringList AllImagePatterns()
{
    QStringList patterns;
    for (const ImageFormat& format : ReadableFormats())
        patterns << format.patterns;
    return patterns;
}

bool HasImageSuffix(const QString& fileName)
{
    // Built on the first call and kept for every later call.
    static const QStringList patterns = AllImagePatterns();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // A name without a suffix ("README") answers false.
    return !suffix.isEmpty() && patterns.contains(QStringLiteral("*.") + suffix);
}

}  // namespace dorvane
