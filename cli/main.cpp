// dmread: reads Data Matrix ECC200 symbols in image files.
#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <string>
#include <vector>

#include "Batch.h"
#include "BatchResultsFile.h"
#include "Diagnostics.h"
#include "Inputs.h"
#include "OutputLines.h"
#include "Options.h"
#include "ProgressBar.h"

namespace {

// The decoders' own warnings would repeat, less clearly, the one line dmread
// prints for a file it cannot load.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(Diagnostics(), "dmread: %s\n", message.toLocal8Bit().constData());
}

void Complain(ProgressBar& bar, const QString& path, const QString& what)
{
    bar.Clear();
    std::fprintf(Diagnostics(), "dmread: %s: %s\n", PathBytes(path).c_str(), what.toLocal8Bit().constData());
}

void WriteOut(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietQtMessages);
    int exitCode = 0;
    const std::optional<CommandLine> options = ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;
    const CommandLine& c = *options;
    SilenceLibraryMessages();

    QStringList arguments;
    for (const std::string& input : c.inputs)
        arguments << QFile::decodeName(QByteArray::fromStdString(input));
    const std::vector<InputItem> items = ExpandInputs(arguments, c.recursive);
    if (c.raw && items.size() != 1) {
        std::fprintf(Diagnostics(), "dmread: --raw reads exactly one image, not %zu\n", items.size());
        return 2;
    }
    // Refuse an unwritable results file before spending time on the reads.
    if (!c.csvFile.empty()) {
        QFile csv(QFile::decodeName(QByteArray::fromStdString(c.csvFile)));
        if (!csv.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(Diagnostics(), "dmread: %s: %s\n", c.csvFile.c_str(), csv.errorString().toLocal8Bit().constData());
            return 2;
        }
    }

    const bool prefix = items.size() > 1;
    ProgressBar bar(static_cast<int>(items.size()), c.progress && !c.raw);
    std::vector<dorvane::BatchEntry> csv;
    bool allRead = true;
    bar.Show(0);
    ReadAll(items, c.reader, c.tryHarder, c.jobs, [&](size_t index, const ReadOutcome& o) {
        bar.Clear();
        if (!o.loaded)
            Complain(bar, o.path, o.loadError);
        else if (!o.warning.isEmpty())
            Complain(bar, o.path, o.warning);
        if (o.loaded && !o.decoded)
            Complain(bar, o.path, QStringLiteral("no symbol read (%1)").arg(QString::fromStdString(o.report)));
        if (o.decoded && o.attempt != "as given" && !c.json)
            Complain(bar, o.path, QStringLiteral("read by the attempt: %1").arg(QString::fromStdString(o.attempt)));
        allRead = allRead && o.decoded;

        if (c.json) {
            WriteOut(JsonLine(o));
        } else if (o.decoded) {
            WriteOut(c.raw ? o.text : TextLine(o, prefix));
        }
        std::fflush(stdout);
        if (!c.csvFile.empty())
            csv.push_back(CsvEntry(o));
        bar.Show(static_cast<int>(index + 1));
    });
    bar.Clear();

    if (!c.csvFile.empty()) {
        QString reason;
        if (!dorvane::WriteBatchResultsFile(QFile::decodeName(QByteArray::fromStdString(c.csvFile)), csv, &reason)) {
            std::fprintf(Diagnostics(), "dmread: %s: %s\n", c.csvFile.c_str(), reason.toLocal8Bit().constData());
            return 1;
        }
    }
    return allRead ? 0 : 1;
}
