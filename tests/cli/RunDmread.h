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

inline DmreadRun RunDmread(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(DMREAD_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << "dmread did not finish";
    DmreadRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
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
