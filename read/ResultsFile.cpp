#include "ResultsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

namespace dorvane {

namespace {

// Skips one quoted field ("..." with doubled quotes inside); npos when there is none.
size_t SkipQuoted(const std::string& text, size_t at)
{
    if (at >= text.size() || text[at] != '"')
        return std::string::npos;
    for (++at; at < text.size(); ++at) {
        if (text[at] != '"')
            continue;
        if (at + 1 < text.size() && text[at + 1] == '"')
            ++at;
        else
            return at + 1;
    }
    return std::string::npos;
}

std::string ErrorText(int error)
{
    return error == EACCES || error == EPERM ? "permission denied" : std::strerror(error);
}

// The file a path ends at, through links; the path itself when it does not exist.
std::string Resolved(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string out = real;
    std::free(real);
    return out;
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.native();
}

// A new file beside path, named after it; -1 with errno set when none can be made.
int TemporaryBeside(const std::string& path, std::string& name)
{
    name = FolderOf(path) + "/." + std::filesystem::path(path).filename().native() + ".XXXXXX";
    return mkostemp(name.data(), O_CLOEXEC);
}

}  // namespace

bool LooksLikeResultsFile(const std::string& contents)
{
    size_t at = 0;
    while (at < contents.size()) {
        // "FOLDER","FILE", then fields up to a comma and CR LF outside quotes
        // (a quoted text may hold line breaks of its own).
        at = SkipQuoted(contents, at);
        if (at == std::string::npos || at >= contents.size() || contents[at] != ',')
            return false;
        at = SkipQuoted(contents, at + 1);
        if (at == std::string::npos || at >= contents.size() || contents[at] != ',')
            return false;
        // Then nothing (an image not read) or its results, each starting
        // with the result's own item: punctuation alone is not enough.
        static constexpr std::string_view kResult = "Result ,";
        const std::string_view rest = std::string_view(contents).substr(at + 1);
        if (!rest.starts_with("\r\n") && !rest.starts_with(kResult))
            return false;
        bool quoted = false;
        for (++at;; ++at) {
            if (at + 1 >= contents.size())
                return false;
            if (contents[at] == '"')
                quoted = !quoted;
            else if (!quoted && contents[at] == '\r' && contents[at + 1] == '\n')
                break;
        }
        if (contents[at - 1] != ',')
            return false;
        at += 2;
    }
    return true;
}

std::string CheckResultsTarget(const std::string& path, const std::vector<std::string>& inputs, bool force)
{
    struct stat target{};
    if (stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode))
            return "is a directory";
        if (!S_ISREG(target.st_mode))
            return "not a regular file; the results file is written only to a regular file";
        for (const std::string& input : inputs) {
            // Standard input ("-") is whatever file or pipe it is open on.
            struct stat image{};
            const bool known = input == "-" ? fstat(STDIN_FILENO, &image) == 0 : stat(input.c_str(), &image) == 0;
            if (known && image.st_dev == target.st_dev && image.st_ino == target.st_ino)
                return "is one of the images to read (" + (input == "-" ? std::string("standard input") : input)
                       + "); it is never overwritten";
        }
        if (target.st_size > 0 && !force) {
            std::ifstream file(path, std::ios::binary);
            const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            if (!file.good() && !file.eof())
                return "exists and cannot be read to check that it is a results file; give --force to replace it";
            if (!LooksLikeResultsFile(contents))
                return "exists and is not a results file; give --force to replace it";
        }
    } else if (errno != ENOENT) {
        return ErrorText(errno);
    }
    // The folder must take the temporary file the results are written to.
    std::string probe;
    const int fd = TemporaryBeside(Resolved(path), probe);
    if (fd < 0)
        return "cannot write in its folder: " + ErrorText(errno);
    close(fd);
    unlink(probe.c_str());
    return {};
}

bool WriteResultsFile(const std::string& path, const std::string& contents, std::string* reason)
{
    const auto fail = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const std::string target = Resolved(path);
    struct stat old{};
    const bool replacing = stat(target.c_str(), &old) == 0;
    std::string temporary;
    const int fd = TemporaryBeside(target, temporary);
    if (fd < 0)
        return fail("cannot write in its folder: " + ErrorText(errno));
    mode_t mode = old.st_mode & 07777;
    if (!replacing) {
        const mode_t mask = umask(0);     // read the mask: there is no other way
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0;
    int error = ok ? 0 : errno;
    for (size_t done = 0; ok && done < contents.size();) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data on disk before the name points at them: a crash leaves the old file or the new one.
    if (ok && fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return fail(ErrorText(error));
    }
    return true;
}

}  // namespace dorvane
