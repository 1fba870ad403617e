// dmread: reads Data Matrix ECC200 symbols in image files.
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Batch.h"
#include "BatchResultsFile.h"
#include "Diagnostics.h"
#include "FileNames.h"
#include "Inputs.h"
#include "OutputLines.h"
#include "Options.h"
#include "PixelBudget.h"
#include "ProgressBar.h"
#include "ResultsFile.h"
#include "Symbol.h"

namespace {

// The decoders' own warnings would repeat, less clearly, the one line dmread
// prints for a file it cannot load.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Every Qt message except a fatal one is dropped.
    if (type == QtFatalMsg)
        std::fprintf(Diagnostics(), "dmread: %s\n", message.toLocal8Bit().constData());
}

void Complain(ProgressBar& bar, const std::string& path, const std::string& what)
{
    // The bar is erased first so that the message starts on a clean line; the next Show draws the
    // bar again.
    bar.Clear();
    std::fprintf(Diagnostics(), "dmread: %s: %s\n", dorvane::PrintableName(path).c_str(),
                 dorvane::PrintableName(what).c_str());
}

// Standard output that cannot be written (a full disk, a closed descriptor)
// ends the run: what was read could not be reported.
int g_outputError = 0;   // errno of the first failed write; main thread only
bool g_outputClosed = false;

// Each write is flushed at once, so a failure is noticed at the image that caused it. Once
// standard output counts as closed, any non-empty write fails with EBADF.
bool WriteOut(const std::string& bytes)
{
    if (g_outputClosed && !bytes.empty()) {
        g_outputError = EBADF;
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0)
        return true;
    g_outputError = errno;
    return false;
}

int OutputFailed()
{
    // EIO stands in when no errno was recorded, for example when ferror alone reported the
    // failure.
    std::fprintf(Diagnostics(), "dmread: cannot write the output: %s\n",
                 std::strerror(g_outputError ? g_outputError : EIO));
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // When KeepStandardDescriptors answers false, standard output counts as closed, and every
    // later non-empty write fails.
    g_outputClosed = !KeepStandardDescriptors();
    qInstallMessageHandler(QuietQtMessages);
    int exitCode = 0;
    const std::optional<CommandLine> options = ParseCommandLine(argc, argv, exitCode);
    // ParseCommandLine has already printed help, the version or the usage error, and has set
    // exitCode to 0 or 2.
    if (!options)
        return exitCode;
    const CommandLine& c = *options;
    SilenceLibraryMessages();
    for (const std::string& warning : c.warnings)
        std::fprintf(Diagnostics(), "dmread: %s\n", warning.c_str());

    const std::vector<InputItem> items = ExpandInputs(c.inputs, c.recursive);
    // Refused with exit 2 before any read.
    if (c.raw && items.size() != 1) {
        std::fprintf(Diagnostics(), "dmread: --raw reads exactly one image, not %zu\n", items.size());
        return 2;
    }
    // Refuse a results file that would destroy a file before spending time on the reads.
    if (!c.csvFile.empty()) {
        // Only items that can be read are passed as inputs to the results-target check.
        std::vector<std::string> inputs;
        for (const InputItem& item : items)
            if (item.error.isEmpty())
                inputs.push_back(item.path);
        if (const std::string refusal = dorvane::CheckResultsTarget(c.csvFile, inputs, c.force); !refusal.empty()) {
            std::fprintf(Diagnostics(), "dmread: %s: %s\n", dorvane::PrintableName(c.csvFile).c_str(), refusal.c_str());
            return 2;
        }
    }

    // File names prefix the text lines only when more than one item is read.
    const bool prefix = items.size() > 1;
    // --raw output goes without a bar.
    ProgressBar bar(static_cast<int>(items.size()), c.progress && !c.raw);
    // One budget for the whole run, sized from --max-pixels, shared by every job.
    dorvane::PixelBudget budget(c.reader.maxPixels);
    std::vector<dorvane::BatchEntry> csv;
    bool allRead = true;
    bool outputWritten = true;
    bar.Show(0);
    ReadAll(items, c.reader, c.jobs, &budget, [&](size_t index, const dorvane::FileResult& f) {
        bar.Clear();
        const dorvane::ReadResult& r = f.read;
        // A file that failed to load never counts as decoded, whatever its read result holds.
        const bool decoded = f.loaded && r.Decoded();
        if (!f.loaded)
            Complain(bar, f.path, f.loadError);
        else if (!r.warning.empty())
            Complain(bar, f.path, r.warning);
        if (f.loaded && !decoded)
            Complain(bar, f.path, "no symbol read (" + r.failure + ")");
        // Any attempt other than "as given" is reported, except under --json.
        if (decoded && r.attempt != "as given" && !c.json)
            Complain(bar, f.path, "read by the attempt: " + r.attempt);
        bool verified = true;
        for (const dorvane::Symbol& s : r.symbols) {
            verified = verified && s.verified;
            if (!s.verified)
                Complain(bar, f.path, "the text is unverified: checked " + s.checked);
        }
        // An image counts only if it was decoded and every symbol was verified, unless --no-ecc
        // reads are accepted. For example, one unverified symbol without acceptUnverified makes
        // the run exit 1.
        allRead = allRead && decoded && (verified || c.acceptUnverified);
        // --raw's bytes have no separator: several texts run together would
        // read as one wrong text.
        const bool rawRefused = c.raw && r.symbols.size() > 1;
        if (rawRefused) {
            Complain(bar, f.path, std::to_string(r.symbols.size()) + " symbols read: --raw prints a single symbol (use --json)");
            allRead = false;
        }

        if (c.json) {
            // --json writes a record for every item, including those not loaded or not decoded.
            outputWritten = WriteOut(dorvane::JsonLines(f));
        } else if (decoded && !rawRefused) {
            // decoded with rawRefused false leaves --raw exactly one symbol, so front() is that
            // symbol.
            outputWritten = WriteOut(c.raw ? r.symbols.front().bytes : dorvane::TextLines(f, prefix));
        }
        // Entries are collected for every item, load failures included, and the file is written
        // once after all reads.
        if (!c.csvFile.empty())
            csv.push_back(dorvane::CsvEntry(f));
        bar.Show(static_cast<int>(index + 1));
        // The callback answers false once a write has failed.
        return outputWritten;
    });
    bar.Clear();
    // The empty write flushes standard output one last time, and ferror catches any earlier error
    // on the stream.
    if (!outputWritten || !WriteOut({}) || std::ferror(stdout))
        return OutputFailed();

    if (!c.csvFile.empty()) {
        std::string reason;
        if (!dorvane::WriteResultsFile(c.csvFile, dorvane::FormatBatchResults(csv), &reason)) {
            std::fprintf(Diagnostics(), "dmread: %s: %s\n", dorvane::PrintableName(c.csvFile).c_str(), reason.c_str());
            return 2;
        }
    }
    // 0 only when every image counted as read; otherwise 1.
    return allRead ? 0 : 1;
}
