#include "Inputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "ImageFormats.h"
#include "OutputLines.h"

namespace fs = std::filesystem;

namespace {

using FileId = std::pair<dev_t, ino_t>;

bool IsImageName(const std::string& name)
{
    // Suffixes are plain ASCII: the rest of the name may be any bytes.
    return dorvane::HasImageSuffix(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

QString ListingError(const std::error_code& error)
{
    return QStringLiteral("cannot list this folder: ")
           + (error == std::errc::permission_denied ? QStringLiteral("permission denied")
                                                    : QString::fromLocal8Bit(error.message().c_str()));
}

void AddFolder(const fs::path& folder, bool recursive, std::vector<InputItem>& items, std::set<FileId>& visited)
{
    // A folder reached twice through links is read once; a link cycle ends here.
    struct stat status{};
    if (stat(folder.c_str(), &status) == 0 && !visited.insert({status.st_dev, status.st_ino}).second)
        return;

    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().native();
        std::error_code kindError;
        if (it->is_directory(kindError))            // links to folders count as folders
            folders.push_back(std::move(name));
        else if (IsImageName(name))                 // anything else the loader judges, pipes and dead links included
            files.push_back(std::move(name));
    }
    if (error) {
        // What is listed of an unreadable folder is not all of it: it fails as a whole.
        items.push_back({folder.native(), ListingError(error)});
        return;
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : files)
        items.push_back({(folder / name).native(), {}});
    if (!recursive)
        return;
    for (const std::string& name : folders)
        AddFolder(folder / name, recursive, items, visited);
}

}  // namespace

std::vector<InputItem> ExpandInputs(const std::vector<std::string>& arguments, bool recursive)
{
    std::vector<InputItem> items;
    for (const std::string& argument : arguments) {
        struct stat status{};
        if (argument == dorvane::kStandardInput || stat(argument.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            items.push_back({argument, {}});   // missing or not an image: the loader says why
            continue;
        }
        const size_t before = items.size();
        std::set<FileId> visited;
        AddFolder(argument, recursive, items, visited);
        if (items.size() == before)
            items.push_back({argument, recursive ? QStringLiteral("no image files in this folder or below it")
                                                 : QStringLiteral("no image files in this folder")});
    }
    return items;
}
