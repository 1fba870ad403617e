// Runs the built dmread on arguments and collects what it printed.
#pragma once

#include <QByteArray>
#include <QBuffer>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// Sanitizer builds of dmread leave the decoding libraries' own messages on
// standard error (so that sanitizer reports stay visible); only dmread's
// lines count there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr bool kLibraryMessagesShown = true;
#else
constexpr bool kLibraryMessagesShown = false;
#endif

struct DmreadRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QList<QByteArray> ErrLines() const
    {
        QList<QByteArray> lines = err.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (kLibraryMessagesShown)
            lines.removeIf([](const QByteArray& line) { return !line.startsWith("dmread: "); });
        return lines;
    }
};

struct RunOptions {
    QByteArray input;           // written to dmread's standard input, which is then closed
    QString outputFile;         // standard output goes to this file instead of a pipe
    int waitMs = 120000;
};

inline DmreadRun RunProgram(const QString& program, const QStringList& arguments, const RunOptions& options = {})
{
    QProcess process;
    if (!options.outputFile.isEmpty())
        process.setStandardOutputFile(options.outputFile);
    process.start(program, arguments);
    process.write(options.input);
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(options.waitMs);
    EXPECT_TRUE(finished) << "dmread did not finish";
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    DmreadRun run;
    run.exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline DmreadRun RunDmread(const QStringList& arguments, const RunOptions& options = {})
{
    return RunProgram(QStringLiteral(DMREAD_PATH), arguments, options);
}

// Runs a shell command line in which "$DMREAD" is the program: for file
// names that are not UTF-8 (printf '\351') and for closed descriptors.
inline DmreadRun RunDmreadInShell(const QString& script, const RunOptions& options = {})
{
    return RunProgram(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("DMREAD='" DMREAD_PATH "'; ") + script}, options);
}

// A picture with no symbol in it, a plain grey field, in the given format.
inline QByteArray Blank(const char* format, int width = 60, int height = 40)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(180);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

inline QByteArray BlankPng(int width = 60, int height = 40)
{
    return Blank("PNG", width, height);
}
