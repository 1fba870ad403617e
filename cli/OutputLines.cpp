#include "OutputLines.h"

#include <QFile>
#include <QFileInfo>

#include "JsonReport.h"

std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string JsonLine(const ReadOutcome& o)
{
    return JsonRecord(o, PathBytes(o.path)) + "\n";
}

std::string TextLine(const ReadOutcome& o, bool prefix)
{
    if (!o.decoded)
        return {};
    return (prefix ? PathBytes(o.path) + ": " : std::string()) + o.text + "\n";
}

dorvane::BatchEntry CsvEntry(const ReadOutcome& o)
{
    const QFileInfo info(o.path);
    dorvane::BatchEntry entry{PathBytes(info.absolutePath()), PathBytes(info.fileName()), {}};
    if (o.loaded)
        entry.results.push_back(dorvane::MakeBatchResult(o.decoded ? o.text : std::string(), o.figures));
    return entry;
}
