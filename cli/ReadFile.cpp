#include "ReadFile.h"

#include <unistd.h>

#include <filesystem>

#include "ImageLoader.h"
#include "OutputLines.h"

using dorvane::FileResult;

FileResult ReadFile(dorvane::Reader& reader, const std::string& path, const dorvane::ReadOptions& options,
                    dorvane::PixelBudget* budget)
{
    const dorvane::Clock::time_point start = dorvane::Clock::now();
    FileResult out;
    out.path = path;
    QByteArray bytes;
    QString reason;
    const bool standardInput = path == dorvane::kStandardInput;
    // The largest picture this read may decode: the option's, within the run's shared budget.
    const long long maxPixels = budget ? std::min(options.maxPixels, budget->Total()) : options.maxPixels;
    const long long maxBytes = dorvane::MaxFileBytes(maxPixels);
    const int loaded = standardInput ? dorvane::ReadStreamBytes(STDIN_FILENO, bytes, &reason, maxBytes)
                                     : dorvane::ReadFileBytes(path, bytes, &reason, maxBytes);
    if (loaded != dorvane::kLoadOk) {
        out.loadError = reason.toStdString();
        return out;
    }

    dorvane::LoadLimits limits;
    limits.maxPixels = maxPixels;
    if (options.timeout > 0)
        limits.deadline = start + std::chrono::milliseconds(options.timeout);
    if (!standardInput) {
        const std::string suffix = std::filesystem::path(path).extension().native();
        limits.formatHint = QByteArray::fromStdString(suffix.empty() ? suffix : suffix.substr(1)).toLower();
    }
    // The picture's pixels count against the run's budget from before they
    // are decoded until the read ends.
    dorvane::PixelBudget::Share share;
    if (budget) {
        limits.admit = [&](long long pixels) {
            share = budget->Take(pixels);
            return QString();
        };
    }
    dorvane::DibImage image;
    if (dorvane::LoadImageData(std::move(bytes), image, &reason, limits) != dorvane::kLoadOk) {
        // A picture whose time ran out while it was loaded is a read that timed out, not a bad file.
        if (reason == QLatin1String(dorvane::kLoadTimedOut)) {
            out.loaded = true;
            out.read.timedOut = true;
            out.read.failure = reason.toStdString();
            return out;
        }
        out.loadError = reason.toStdString();
        return out;
    }
    out.loaded = true;
    out.read = reader.Read(image, options, start);
    return out;
}

FileResult ReadItem(dorvane::Reader& reader, const InputItem& item, const dorvane::ReadOptions& options,
                    dorvane::PixelBudget* budget)
{
    if (item.error.isEmpty())
        return ReadFile(reader, item.path, options, budget);
    FileResult out;
    out.path = item.path;
    out.loadError = item.error.toStdString();
    return out;
}
