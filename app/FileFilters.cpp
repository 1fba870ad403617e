/*
 * Builds the open dialog's filter: an all-images entry joining every pattern with spaces, then one
 * "description (patterns)" entry per readable format, joined by ";;" as QFileDialog expects.
 */
#include "FileFilters.h"

#include <QStringList>

#include "ImageFormats.h"

QString ImageFileFilter()
{
    QStringList entries;
    entries << QStringLiteral("All Image Files (%1)").arg(dorvane::AllImagePatterns().join(u' '));
    for (const dorvane::ImageFormat& format : dorvane::ReadableFormats())
        entries << QStringLiteral("%1 (%2)").arg(format.description, format.patterns.join(u' '));
    return entries.join(QStringLiteral(";;"));
}

QString ResultsFileFilter()
{
    return QStringLiteral(
        "Log files(*.log);;Text files(*.txt);;Comma separated files(*.csv);;All Files (*)");
}
