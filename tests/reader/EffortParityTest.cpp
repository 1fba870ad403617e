// Everything the classic chain (effort 0) reads among the project's examples
// and the shared corpus (skipped when absent), effort 2 reads too, to the
// same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

#include "DMReader.h"
#include "ImageLoader.h"

namespace fs = std::filesystem;

namespace {

// Gathers every .png, .jpg and .bmp below root, descending into subdirectories; a root that is not
// a directory yields an empty list rather than throwing.
std::vector<fs::path> Pictures(const fs::path& root)
{
    std::vector<fs::path> found;
    if (!fs::is_directory(root))
        return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".png" || ext == ".jpg" || ext == ".bmp")
            found.push_back(entry.path());
    }
    // Sorting fixes the order, so failures and the printed counts come out the same on every run.
    std::sort(found.begin(), found.end());
    return found;
}

// Flags and text of one read at `effort`.
std::pair<int, std::string> Read(CDib& view, int effort)
{
    CcDMCode code;
    code.SetAutoSize();
    code.SetEffort(effort);
    CcDMRead reader;
    const int flags = reader.Read(&view, &code);
    // Bit 1 of the flags marks a read; only then is the text taken, with its reported length so
    // that embedded zero bytes are kept.
    return {flags, flags & 1 ? std::string(code.GetText(), static_cast<size_t>(code.GetTextLen())) : std::string()};
}

void ExpectParity(const std::vector<fs::path>& pictures)
{
    int readByChain = 0, readByBoth = 0;
    for (const fs::path& path : pictures) {
        dorvane::DibImage dib;
        // Pictures that fail to load are skipped and counted nowhere.
        if (dorvane::LoadImageFile(QString::fromStdString(path.string()), dib) != dorvane::kLoadOk)
            continue;
        CDib view;
        dib.AttachTo(view);
        const auto chain = Read(view, 0);
        // Only pictures that effort 0 reads are compared, so effort 2 reading more is never a
        // failure.
        if (!(chain.first & 1))
            continue;
        ++readByChain;
        const auto photo = Read(view, 2);
        EXPECT_TRUE(photo.first & 1) << path;
        EXPECT_EQ(photo.second, chain.second) << path;
        readByBoth += photo.first & 1 ? 1 : 0;
    }
    std::printf("effort 0 read %d, effort 2 also %d\n", readByChain, readByBoth);
}

TEST(EffortParity, Examples)
{
    const std::vector<fs::path> pictures = Pictures(fs::path(DORVANE_SOURCE_DIR) / "examples");
    // The project's own examples must exist, unlike the shared corpus, which is skipped when
    // absent.
    ASSERT_FALSE(pictures.empty());
    ExpectParity(pictures);
}

TEST(EffortParity, SharedCorpus)
{
    const std::vector<fs::path> pictures = Pictures(fs::path(DORVANE_SHARED_DIR) / "corpus");
    if (pictures.empty())
        GTEST_SKIP() << "needs the shared corpus at " << DORVANE_SHARED_DIR "/corpus";
    ExpectParity(pictures);
}

}  // namespace
