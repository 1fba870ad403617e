#include "Inputs.h"

#include <QDir>
#include <QFileInfo>

#include "ImageFormats.h"

namespace {

void AddFolder(const QString& folder, bool recursive, std::vector<InputItem>& items, QStringList& visited)
{
    // A folder reached twice through links is read once; a link cycle ends here.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (visited.contains(canonical))
        return;
    visited << canonical;

    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files)
        if (dorvane::HasImageSuffix(file.fileName()))
            items.push_back({dir.filePath(file.fileName()), {}});
    if (!recursive)
        return;
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        AddFolder(dir.filePath(sub.fileName()), recursive, items, visited);
}

}  // namespace

std::vector<InputItem> ExpandInputs(const QStringList& arguments, bool recursive)
{
    std::vector<InputItem> items;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (!info.isDir()) {
            items.push_back({argument, {}});   // missing or not an image: the loader says why
            continue;
        }
        const size_t before = items.size();
        QStringList visited;
        AddFolder(argument, recursive, items, visited);
        if (items.size() == before)
            items.push_back({argument, recursive ? QStringLiteral("no image files in this folder or below it")
                                                 : QStringLiteral("no image files in this folder")});
    }
    return items;
}
