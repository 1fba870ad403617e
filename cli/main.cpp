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
#include "PlainText.h"
#include "ProgressBar.h"
#include "ResultsFile.h"
#include "TextCharset.h"

namespace {

// The decoders' own warnings would repeat, less clearly, the one line dmread
// prints for a file it cannot load.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(Diagnostics(), "dmread: %s\n", message.toLocal8Bit().constData());
}

void Complain(ProgressBar& bar, const std::string& path, const QString& what)
{
    bar.Clear();
    std::fprintf(Diagnostics(), "dmread: %s: %s\n", PrintableName(path).c_str(), what.toLocal8Bit().constData());
}

// Standard output that cannot be written (a full disk, a closed descriptor)
// ends the run: what was read could not be reported.
int g_outputError = 0;   // errno of the first failed write; main thread only
bool g_outputClosed = false;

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
    std::fprintf(Diagnostics(), "dmread: cannot write the output: %s\n",
                 std::strerror(g_outputError ? g_outputError : EIO));
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    g_outputClosed = !KeepStandardDescriptors();
    qInstallMessageHandler(QuietQtMessages);
    int exitCode = 0;
    const std::optional<CommandLine> options = ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;
    const CommandLine& c = *options;
    SilenceLibraryMessages();

    const std::vector<InputItem> items = ExpandInputs(c.inputs, c.recursive);
    if (c.raw && items.size() != 1) {
        std::fprintf(Diagnostics(), "dmread: --raw reads exactly one image, not %zu\n", items.size());
        return 2;
    }
    // Refuse a results file that would destroy a file before spending time on the reads.
    if (!c.csvFile.empty()) {
        std::vector<std::string> inputs;
        for (const InputItem& item : items)
            if (item.error.isEmpty() && item.path != kStandardInput)
                inputs.push_back(item.path);
        if (const std::string refusal = CheckResultsTarget(c.csvFile, inputs, c.force); !refusal.empty()) {
            std::fprintf(Diagnostics(), "dmread: %s: %s\n", PrintableName(c.csvFile).c_str(), refusal.c_str());
            return 2;
        }
    }

    const bool prefix = items.size() > 1;
    ProgressBar bar(static_cast<int>(items.size()), c.progress && !c.raw);
    PixelBudget budget(c.maxPixels);
    std::vector<dorvane::BatchEntry> csv;
    bool allRead = true;
    bool outputWritten = true;
    bar.Show(0);
    ReadAll(items, c.reader, c.tryHarder, c.jobs, &budget, [&](size_t index, const ReadOutcome& o) {
        bar.Clear();
        if (!o.loaded)
            Complain(bar, o.path, o.loadError);
        else if (!o.warning.isEmpty())
            Complain(bar, o.path, o.warning);
        if (o.loaded && !o.decoded) {
            const std::string why = o.refusal.empty() ? o.report : o.refusal;
            Complain(bar, o.path, QStringLiteral("no symbol read (%1)").arg(QString::fromStdString(why)));
        }
        if (o.decoded && o.attempt != "as given" && !c.json)
            Complain(bar, o.path, QStringLiteral("read by the attempt: %1").arg(QString::fromStdString(o.attempt)));
        if (o.decoded && !o.verified)
            Complain(bar, o.path, QStringLiteral("read without error correction: the text is unverified"));
        allRead = allRead && o.decoded && (o.verified || c.acceptUnverified);
        // --raw's bytes have no separator: several texts run together would
        // read as one wrong text.
        const bool rawRefused = c.raw && !o.moreSymbols.empty();
        if (rawRefused) {
            Complain(bar, o.path, QStringLiteral("%1 symbols read: --raw prints a single symbol (use --json)")
                                      .arg(o.moreSymbols.size() + 1));
            allRead = false;
        }

        if (c.json) {
            outputWritten = WriteOut(JsonLines(o));
        } else if (o.decoded && !rawRefused) {
            outputWritten = WriteOut(c.raw ? o.text : TextLines(o, prefix));
        }
        if (!c.csvFile.empty())
            csv.push_back(CsvEntry(o));
        bar.Show(static_cast<int>(index + 1));
        return outputWritten;
    });
    bar.Clear();
    if (!outputWritten || !WriteOut({}) || std::ferror(stdout))
        return OutputFailed();

    if (!c.csvFile.empty()) {
        std::string reason;
        if (!WriteResultsFile(c.csvFile, dorvane::FormatBatchResults(csv), &reason)) {
            std::fprintf(Diagnostics(), "dmread: %s: %s\n", PrintableName(c.csvFile).c_str(), reason.c_str());
            return 2;
        }
    }
    return allRead ? 0 : 1;
}
