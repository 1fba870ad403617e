// Inputs the read fuzzer found, replayed exactly as the fuzzer builds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/ReadInput.h"
#include "DMReader.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// A negative edge adaptation makes every point of a probe an edge; the side
// search then went on from edge to edge without ever looking at the clock, and
// a read with a 50 ms limit ran for minutes. It must end at its time limit.
TEST(FuzzRegression, SideSearchAlwaysMovesOutward)
{
    const std::vector<std::uint8_t> bytes = ReadFile(DORVANE_SOURCE_DIR "/tests/location/data/side-search-runaway.bin");
    ASSERT_FALSE(bytes.empty());
    dmfuzz::ByteReader reader(bytes.data(), bytes.size());
    const dmfuzz::ReadInput in = dmfuzz::ReadInput::Parse(reader);
    ASSERT_LT(in.edgeAdapt, 0);

    dmfuzz::StoredRows rows(in, reader);
    CDib image;
    image.Attach(rows.top, in.width, in.height, rows.pitch, in.depth);
    image.SetMirror((in.flags & dmfuzz::kMirrorX) != 0, (in.flags & dmfuzz::kMirrorY) != 0);
    if (in.flags & dmfuzz::kSetRoi)
        image.SetRoi(CRect{in.roi[0], in.roi[1], in.roi[2], in.roi[3]});

    CcDMCode code;
    code.Initialise(in.initialise);
    code.SetStraight(in.straight);
    code.SetErrorCorrectionFlag(in.errorCorrection);
    code.SetTimeout(50);
    code.SetContrast(in.contrast);
    code.SetEdgeAdapt(in.edgeAdapt);
    code.SetMinModuleSize(in.minModuleSize);
    code.SetMaxGap(in.maxGap);
    code.SetEffort(in.effort);
    code.SetSize(in.sizeRows, in.sizeColumns);
    CcDMRead reader2;
    for (int pass = 0; pass < 2; ++pass) {
        const int flags = reader2.Read(&image, &code);
        EXPECT_TRUE((flags & 1) != 0 || (flags & 16) != 0) << flags;
    }
}
