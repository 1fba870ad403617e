// What dmread does with the files it is given: it never writes over them, it
// reads every name the system gives, and every file or folder it cannot read
// is a failure it reports.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

namespace {

const QString kHello = QStringLiteral(DORVANE_SOURCE_DIR "/examples/hello.png");

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray Hello()
{
    return Contents(kHello);
}

}  // namespace

// --csv must never turn one of the images it reads into a results file: not
// when it is named twice, found in a folder, or reached by a link.
TEST(DmreadFiles, ResultsFileNeverReplacesAnInputImage)
{
    TempDir dir;
    QDir(dir.Path("")).mkpath("d/sub");
    const QString victim = dir.Write("d/victim.png", Hello());
    const QString deep = dir.Write("d/sub/deep.png", Hello());
    QFile::link(victim, dir.Path("link.csv"));
    ASSERT_EQ(link(QFile::encodeName(victim).constData(), QFile::encodeName(dir.Path("hard.csv")).constData()), 0);
    struct Case {
        QStringList args;
        QString image;
    };
    const Case cases[] = {
        {{"--csv", victim, victim}, victim},
        {{"--csv", victim, dir.Path("d")}, victim},
        {{"--csv", deep, "-r", dir.Path("d")}, deep},
        {{"--csv", dir.Path("link.csv"), victim}, victim},
        {{"--csv", dir.Path("hard.csv"), victim}, victim},
        {{"--csv", victim, "--force", victim}, victim},      // --force never covers an input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const DmreadRun run = RunDmread(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("is one of the images to read")) << run.err.toStdString();
        EXPECT_EQ(Contents(c.image), Hello());
    }
}

// An existing file is replaced only when it is a results file (or empty), or
// with --force; the replacement goes through a temporary file, so a file that
// is kept is kept whole.
TEST(DmreadFiles, ResultsFileReplacesOnlyResultsFiles)
{
    TempDir dir;
    const QString image = dir.Write("a.png", Hello());
    const QByteArray notes = "my notes, not results\n";
    const QByteArray oldResults = "\"/x\",\"old.png\",\r\n\"/x\",\"b \"\"q\"\".png\",Result , No Read,\r\n";
    struct Case {
        QByteArray existing;
        bool force;
        int exitCode;
        bool replaced;
    };
    const Case cases[] = {
        {notes, false, 2, false},
        {notes, true, 0, true},
        {oldResults, false, 0, true},
        {"", false, 0, true},
        {"\"/x\",\"old.png\",\r\nthen a line of something else\r\n", false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing.toStdString());
        const QString csv = dir.Write("out.csv", c.existing);
        chmod(QFile::encodeName(csv).constData(), 0640);
        QStringList args = {"--csv", csv, image};
        if (c.force)
            args << "--force";
        const DmreadRun run = RunDmread(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QByteArray now = Contents(csv);
        if (c.replaced) {
            EXPECT_TRUE(now.contains("\"a.png\",Result ,\" \"\"Hello, Dorvane!\"\"\"")) << now.toStdString();
            struct stat status{};
            ASSERT_EQ(stat(QFile::encodeName(csv).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0640u);     // the replaced file's permissions
        } else {
            EXPECT_EQ(now, c.existing);
            EXPECT_TRUE(run.err.contains("is not a results file; give --force to replace it")) << run.err.toStdString();
        }
    }
    // Nothing but the image and the results file is left in the folder.
    EXPECT_EQ(QDir(dir.Path("")).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.png", "out.csv"}));
}

// A name in ISO 8859-1 ("r\xe9sum\xe9.png") is listed, read and named: as it
// is in a folder and on the command line, escaped in plain output, exact in
// JSON.
TEST(DmreadFiles, NamesThatAreNotUtf8AreReadAndNamed)
{
    TempDir dir;
    QDir(dir.Path("")).mkdir("d");
    dir.Write("d/ok.png", Hello());
    const QString folder = dir.Path("d");
    const QString copy = QStringLiteral("cp '%1' \"$(printf '%2/r\\351sum\\351.png')\" && ").arg(kHello, folder);

    const DmreadRun plain = RunDmreadInShell(copy + QStringLiteral("\"$DMREAD\" --no-progress '%1'").arg(folder));
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, QFile::encodeName(folder) + "/ok.png: Hello, Dorvane!\n" + QFile::encodeName(folder)
                             + "/r\\xe9sum\\xe9.png: Hello, Dorvane!\n");

    const DmreadRun json = RunDmreadInShell(copy + QStringLiteral("\"$DMREAD\" --json '%1'").arg(folder));
    const QList<QByteArray> lines = json.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
    const auto j = nlohmann::json::parse(lines[1].toStdString());
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(j["file_base64"].get<std::string>())),
              QFile::encodeName(folder) + "/r\xe9sum\xe9.png");
    EXPECT_EQ(j["text"], "Hello, Dorvane!");
    EXPECT_FALSE(nlohmann::json::parse(lines[0].toStdString()).contains("file_base64"));

    const DmreadRun direct = RunDmreadInShell(
        copy + QStringLiteral("\"$DMREAD\" \"$(printf '%1/r\\351sum\\351.png')\"").arg(folder));
    EXPECT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    EXPECT_EQ(direct.out, "Hello, Dorvane!\n");
}

// A folder that cannot be listed is a failure with its reason, never an empty
// folder passed over. Run as an unprivileged user (root lists every folder).
TEST(DmreadFiles, UnreadableFolderIsAFailure)
{
    TempDir dir;
    QDir(dir.Path("")).mkpath("top/locked");
    dir.Write("top/a.png", Hello());
    dir.Write("top/locked/b.png", Hello());
    chmod(QFile::encodeName(dir.Path("")).constData(), 0755);
    chmod(QFile::encodeName(dir.Path("top")).constData(), 0755);
    chmod(QFile::encodeName(dir.Path("top/a.png")).constData(), 0644);
    chmod(QFile::encodeName(dir.Path("top/locked")).constData(), 0);
    const QString prefix = geteuid() == 0 ? QStringLiteral("setpriv --reuid=65534 --regid=65534 --clear-groups ")
                                          : QString();
    if (geteuid() == 0 && !QFileInfo::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "running as root without setpriv to drop the privilege";
    const DmreadRun run = RunDmreadInShell(prefix + QStringLiteral("\"$DMREAD\" --no-progress -r '%1'").arg(dir.Path("top")));
    chmod(QFile::encodeName(dir.Path("top/locked")).constData(), 0755);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QFile::encodeName(dir.Path("top/a.png")) + ": Hello, Dorvane!\n");
    EXPECT_TRUE(run.err.contains(QFile::encodeName(dir.Path("top/locked")) + ": cannot list this folder: permission denied"))
        << run.err.toStdString();
}

// A pipe or a device given as a file is refused at once with its kind; "-"
// reads the picture from standard input.
TEST(DmreadFiles, PipesAndDevicesAreRefusedAndDashReadsStandardInput)
{
    TempDir dir;
    const QString fifo = dir.Path("pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "is a pipe, not a regular file (give - to read a picture from standard input)"},
        {"/dev/zero", "is a device, not a regular file"},
        {"/dev/stdin", "is a pipe, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        RunOptions options;
        options.waitMs = 20000;
        const DmreadRun run = RunDmread({c.path}, options);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    }
    RunOptions withPicture;
    withPicture.input = Hello();
    const DmreadRun stdinRun = RunDmread({"--json", "-"}, withPicture);
    EXPECT_EQ(stdinRun.exitCode, 0) << stdinRun.err.toStdString();
    const auto j = nlohmann::json::parse(stdinRun.out.toStdString());
    EXPECT_EQ(j["file"], "-");
    EXPECT_EQ(j["text"], "Hello, Dorvane!");
    const DmreadRun empty = RunDmread({"-"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "dmread: -: standard input is empty\n");
    EXPECT_EQ(RunDmread({"-", "-"}).exitCode, 2);
}

// Output that cannot be written ends the run with status 2 and a message.
TEST(DmreadFiles, OutputWriteErrorsExitWithTwo)
{
    RunOptions full;
    full.outputFile = "/dev/full";
    const DmreadRun toFull = RunDmread({kHello}, full);
    EXPECT_EQ(toFull.exitCode, 2);
    EXPECT_TRUE(toFull.err.contains("dmread: cannot write the output: No space left on device")) << toFull.err.toStdString();
    const DmreadRun closed = RunDmreadInShell(QStringLiteral("\"$DMREAD\" --json '%1' >&-").arg(kHello));
    EXPECT_EQ(closed.exitCode, 2);
    EXPECT_TRUE(closed.err.contains("dmread: cannot write the output: Bad file descriptor")) << closed.err.toStdString();
    // Nothing to print (a no-read) is no write error.
    TempDir dir;
    EXPECT_EQ(RunDmread({dir.Write("blank.png", BlankPng())}, full).exitCode, 1);
}
