/*
 * Runs dmread through RunDmread and checks its exit status, standard output and standard error for
 * each set of arguments. Any refused argument must give status 2, nothing on standard output and a
 * message on standard error. The help text is checked against the option table row by row, so the
 * table, the help and the parser's limits must agree. ParseRoi is called directly. Each run gets a
 * blank PNG to read, so a status of 1 shows the arguments were accepted and only the picture gave
 * no read.
 */
#include <gtest/gtest.h>

#include "Options.h"
#include "ReadOptions.h"
#include "cli/RunDmread.h"
#include "imageio/TempDir.h"

// Usage errors end with status 2 and a message, before any image is read.
TEST(DmreadUsage, BadArgumentsExitWithTwo)
{
    TempDir dir;
    // A second file is needed so that --raw can be refused for naming two pictures.
    const QString a = dir.Write("a.png", BlankPng());
    const QString b = dir.Write("b.png", BlankPng());
    // The empty list names no picture at all, and --raw is refused with --json. A results file in
    // a folder that TempDir never made also ends with status 2, as a usage error rather than a
    // failed read.
    const QStringList cases[] = {
        {},
        {"--module-size", "1", a},
        {"--module-size", "101", a},
        {"--rows", "145", a},
        {"--columns", "-1", a},
        {"--adaptive", "101", a},
        {"--timeout", "soon", a},
        {"--roi", "1,2,3", a},
        {"--roi", "1,2,3,4,5", a},
        {"-j", "0", a},
        {"--raw", "--json", a},
        {"--raw", a, b},
        {"--no-such-option", a},
        {"--csv", dir.Path("missing-folder/out.csv"), a},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const DmreadRun run = RunDmread(args);
        EXPECT_EQ(run.exitCode, 2);
        // Nothing may reach standard output before the refusal, not even part of a result.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

TEST(DmreadUsage, HelpListsTheReaderPropertiesWithTheirDefaults)
{
    const DmreadRun run = RunDmread({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // Integer options appear as name, value name and default, so "--effort 0|1|2=2" means the
    // value name 0|1|2 with default 2. Flags appear bare. The short forms -r and -j are matched
    // with a trailing comma.
    for (const char* option : {"--max-pixels N=100000000", "--effort 0|1|2=2", "--force", "--accept-unverified", "--edge-threshold N=20", "--module-size N=6", "--timeout MS=1000",
                               "--straightness N=0", "--rows N=0", "--columns N=0", "--gap N=0",
                               "--adaptive N=50", "--zoom", "--no-ecc", "--mirror", "--roi", "--try-harder",
                               "--json", "--csv", "--raw", "-r,", "-j,"})
        EXPECT_TRUE(run.out.contains(option)) << option;
}

// dmread's reader options are the table's: each one offered, each integer
// with the table's default and range, and each range refused one beyond.
TEST(DmreadUsage, ReaderOptionsAreTheTables)
{
    // simplified() folds runs of spaces and line breaks into single spaces, so an entry or range
    // that the help wraps across lines still matches.
    const QString help = QString::fromUtf8(RunDmread({"--help"}).out).simplified();
    TempDir dir;
    const QString a = dir.Write("a.png", BlankPng());
    for (const dorvane::OptionRow& row : dorvane::OptionTable()) {
        // Table names use underscores and options use hyphens, so a row named module_size is
        // looked for as --module-size.
        QString name = QString::fromLatin1(row.name).replace('_', '-');
        SCOPED_TRACE(name.toStdString());
        // A name followed by a space or "=" counts as listed. It must be listed exactly when
        // row.commandLine is set, so rows kept off the command line must not appear in the help.
        EXPECT_EQ(help.contains("--" + name + " ") || help.contains("--" + name + "="), row.commandLine);
        // Flags take no value, so they have no default or range to check.
        if (!row.commandLine || row.kind == dorvane::OptionRow::Kind::Flag)
            continue;
        EXPECT_TRUE(help.contains(QStringLiteral("--%1 %2=%3").arg(name, row.valueName).arg(row.defaultValue)));
        EXPECT_TRUE(help.contains(QString::fromStdString(dorvane::RangeText(row)).simplified()));
        // Both one below min and one above max must be refused, and the message must quote the
        // table's own range text.
        for (const long long beyond : {row.min - 1, row.max + 1}) {
            const DmreadRun run = RunDmread({"--" + name, QString::number(beyond), a});
            EXPECT_EQ(run.exitCode, 2) << beyond;
            EXPECT_TRUE(run.err.contains(QByteArray::fromStdString(dorvane::RangeText(row)))) << run.err.toStdString();
        }
    }
}

TEST(DmreadUsage, RoiTakesFourIntegers)
{
    // ParseRoi checks only the form. The negative top is kept, and dmread itself refuses an empty
    // region later, as the range test below shows.
    const auto roi = ParseRoi("10,-2,300,400");
    ASSERT_TRUE(roi);
    EXPECT_EQ(roi->left, 10);
    EXPECT_EQ(roi->top, -2);
    EXPECT_EQ(roi->right, 300);
    EXPECT_EQ(roi->bottom, 400);
    // Refused: an empty string, three values, a trailing comma, letters, a space before a comma,
    // trailing letters and an eleven-digit value.
    for (const char* bad : {"", "1,2,3", "1,2,3,", "1,2,3,4,", "a,b,c,d", "1 ,2,3,4", "1,2,3,4x", "99999999999,1,2,3"})
        EXPECT_FALSE(ParseRoi(bad)) << bad;
}

// Every value out of its range is a usage error that names the option and
// the range; nothing is replaced by a default without a word.
TEST(DmreadUsage, ValuesOutOfRangeNameTheOptionAndTheRange)
{
    TempDir dir;
    const QString a = dir.Write("a.png", BlankPng());
    struct Case {
        QStringList args;
        const char* message;
    };
    // A missing or non-integer value gives "expected an integer from MIN to MAX", and an integer
    // beyond the limits gives "value V is outside its range". A value of twenty digits is still
    // reported as out of range. -j is reported under --jobs, and a size check names both rows and
    // columns, even the column count of 0 left unset.
    const Case cases[] = {
        {{"--edge-threshold", "256"}, "--edge-threshold: value 256 is outside its range, 0 to 255"},
        {{"--edge-threshold", "-1"}, "--edge-threshold: value -1 is outside its range, 0 to 255"},
        {{"--module-size", "1"}, "--module-size: value 1 is outside its range, 2 to 100"},
        {{"--timeout", "-1"}, "--timeout: value -1 is outside its range, 0 to 86400000"},
        {{"--timeout", ""}, "--timeout: expected an integer from 0 to 86400000"},
        {{"--straightness", ""}, "--straightness: expected an integer from 0 to 10000"},
        {{"--straightness", "-5"}, "--straightness: value -5 is outside its range, 0 to 10000"},
        {{"--gap", ""}, "--gap: expected an integer from 0 to 100000"},
        {{"--gap", "-1"}, "--gap: value -1 is outside its range, 0 to 100000"},
        {{"--adaptive", "-1"}, "--adaptive: value -1 is outside its range, 0 to 100"},
        {{"--effort", "3"}, "--effort: value 3 is outside its range, 0 to 2"},
        {{"--effort", "-1"}, "--effort: value -1 is outside its range, 0 to 2"},
        {{"--effort", ""}, "--effort: expected an integer from 0 to 2"},
        {{"--effort", "best"}, "--effort: expected an integer from 0 to 2, not 'best'"},
        {{"--rows", ""}, "--rows: expected an integer from 0 to 144"},
        {{"--columns", "145"}, "--columns: value 145 is outside its range, 0 to 144"},
        {{"-j", "257"}, "--jobs: value 257 is outside its range, 1 to 256"},
        {{"--max-pixels", "0"}, "--max-pixels: value 0 is outside its range, 1 to 100000000"},
        {{"--timeout", "99999999999999999999"}, "--timeout: value 99999999999999999999 is outside its range"},
        {{"--rows", "10"}, "--rows 10 --columns 0: no Data Matrix symbol has this size"},
        {{"--rows", "10", "--columns", "12"}, "--rows 10 --columns 12: no Data Matrix symbol has this size"},
        {{"--roi", "80,0,10,100"}, "--roi: an empty region: LEFT must be below RIGHT and TOP below BOTTOM"},
        {{"--roi", "0,100,80,10"}, "--roi: an empty region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The blank picture goes last, after the options under test.
        const DmreadRun run = RunDmread(c.args + QStringList{a});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // Forced sizes that exist are taken, and so is every effort.
    EXPECT_EQ(RunDmread({"--rows", "8", "--columns", "18", a}).exitCode, 1);
    for (const char* effort : {"0", "1", "2"})
        EXPECT_EQ(RunDmread({"--effort", effort, a}).exitCode, 1) << effort;
}
