// Reads every sample image of the shared corpus with the default settings and
// with the smallest module size, and prints how many were read and how far
// the others got. The rate is a measurement, not a requirement; what must
// hold is that no image ever yields a wrong text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <QString>

#include "DMReader.h"
#include "ImageLoader.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as stored, so line endings in an expected text are compared
// unchanged.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The message without its framing: no symbology identifier, and for the
// identifiers that allow them, no ECI designators and single backslashes.
std::string Normalise(const std::string& text)
{
    // Only text starting with "]d" and a digit is framed; anything else, such as "plain", comes
    // back as it is.
    if (text.size() < 3 || text[0] != ']' || text[1] != 'd' || text[2] < '0' || text[2] > '9')
        return text;
    // Identifiers 4, 5 and 6 carry ECI escapes; any other identifier just loses its
    // three-character prefix, so "]d2\000026" keeps its backslash sequence.
    const bool eci = text[2] == '4' || text[2] == '5' || text[2] == '6';
    std::string body = text.substr(3);
    if (!eci)
        return body;
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        // A doubled backslash stands for one literal backslash; skipping the second keeps it from
        // starting an escape.
        if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (body[i] == '\\' && i + 6 < body.size() &&
                   std::all_of(body.begin() + static_cast<long>(i) + 1, body.begin() + static_cast<long>(i) + 7,
                               [](char c) { return c >= '0' && c <= '9'; })) {
            // A backslash with six digits after it is an ECI designator: skipping six plus the
            // loop's own step drops all seven characters, so "]d4\000026A\\B" gives "A\B".
            i += 6;
        } else {
            out += body[i];
        }
    }
    return out;
}

struct Sample {
    fs::path image;
    std::string expected;
};

std::vector<Sample> CorpusSamples()
{
    std::vector<Sample> samples;
    const fs::path root = fs::path(DORVANE_SHARED_DIR) / "corpus";
    if (!fs::is_directory(root))
        return samples;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".png")
            continue;
        fs::path txt = entry.path(), bin = entry.path();
        txt.replace_extension(".txt");
        bin.replace_extension(".bin");
        if (fs::exists(bin))
            samples.push_back({entry.path(), ReadBytes(bin)});
        else if (fs::exists(txt))
            samples.push_back({entry.path(), ReadBytes(txt)});
    }
    // Sorting by path fixes the order of reading and of the printed failures, since directory
    // iteration has no set order.
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.image < b.image; });
    return samples;
}

}  // namespace

TEST(Corpus, NormalisationDropsTheFraming)
{
    EXPECT_EQ(Normalise("]d1ABC"), "ABC");
    EXPECT_EQ(Normalise("]d4\\000026A\\\\B"), "A\\B");
    EXPECT_EQ(Normalise("]d2\\000026"), "\\000026");
    EXPECT_EQ(Normalise("plain"), "plain");
}

TEST(Corpus, ReadsAreEitherRightOrAbsent)
{
    const std::vector<Sample> samples = CorpusSamples();
    if (samples.empty())
        GTEST_SKIP() << "needs the shared corpus at " << DORVANE_SHARED_DIR "/corpus";

    struct Setting {
        const char* name;
        int minModuleSize;
    };
    // Each setting reads the whole corpus again, the second lowering the minimum module size from
    // 6 to 2.
    const Setting settings[] = {{"defaults", 6}, {"SetMinModuleSize(2)", 2}};
    for (const Setting& setting : settings) {
        int read = 0, loaded = 0;
        std::map<int, int> furthest;  // progress code of the failures -> count
        std::string failures;
        for (const Sample& s : samples) {
            dorvane::DibImage dib;
            // A picture that does not load fails the test but is left out of loaded, so the totals
            // compare reads with loaded pictures only.
            if (dorvane::LoadImageFile(QString::fromStdString(s.image.string()), dib) != dorvane::kLoadOk) {
                ADD_FAILURE() << "cannot load " << s.image;
                continue;
            }
            ++loaded;
            CDib view;
            dib.AttachTo(view);
            CcDMCode code;
            code.Initialise(1);
            code.SetMinModuleSize(setting.minModuleSize);
            code.SetAutoSize();
            CcDMRead reader;
            const int flags = reader.Read(&view, &code);
            // A decoded text must equal the expected one once its framing is removed; a wrong text
            // fails the test, while no text only feeds the tallies.
            if (flags & 1) {
                const std::string text(code.GetText(), static_cast<size_t>(code.GetTextLen()));
                EXPECT_EQ(Normalise(text), s.expected) << s.image << " with " << setting.name;
                ++read;
            } else {
                // Failures are grouped by the progress code the reader reached, and the map prints
                // them in ascending order.
                ++furthest[code.GetProgress()];
                failures += "  " + s.image.parent_path().filename().string() + "/" + s.image.filename().string() +
                            ": " + code.ReportError() + "\n";
            }
        }
        // The counts are printed, not asserted.
        std::printf("corpus, %s: read %d of %d\n", setting.name, read, loaded);
        for (const auto& [progress, count] : furthest)
            std::printf("  failures that got to progress %d: %d\n", progress, count);
        std::printf("%s", failures.c_str());
    }
}
