// Writes the seed corpora of the fuzz targets: valid codeword streams of every
// encodation, whole symbol streams and module matrices of every size (clean,
// correctable and beyond repair), rendered symbols in every depth and row
// order, and, with Qt, small image files in every format Qt can write.
//
//   make_fuzz_seeds OUTDIR     fills OUTDIR/corpus-<target>/ (folders created)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "ReadInput.h"
#include "decoding/SymbolTable.h"
#include "support/CodewordStream.h"
#include "support/SymbolBuilder.h"
#include "support/SymbolRenderer.h"
#include "support/TestCodewords.h"

#ifdef DORVANE_SEEDS_WITH_QT
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#endif

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One folder per fuzz target, OUTDIR/corpus-<target>, holding files named seed-0000, seed-0001 and
// so on in the order Add is called; Count reports how many were added.
class Corpus {
public:
    Corpus(const fs::path& root, const std::string& target) : dir_(root / ("corpus-" + target))
    {
        // Creates missing parent folders too and does nothing if the folder already exists, so the
        // program can be run again over the same OUTDIR.
        fs::create_directories(dir_);
    }
    void Add(const Bytes& bytes)
    {
        char name[32];
        // Four digits with zero fill, widening past 9999; 32 bytes holds "seed-" plus any int.
        std::snprintf(name, sizeof name, "seed-%04d", count_++);
        // The unnamed stream is flushed and closed at the end of this statement.
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }
    int Count() const { return count_; }

private:
    fs::path dir_;
    int count_ = 0;
};

// Concatenates the parts in order; used to put a fuzzer's header bytes in front of a payload.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Some data codewords that fit the symbol, then its pads.
Bytes DataFor(int sizeIndex)
{
    Bytes data = dmtest::AsciiCodewords("Dorvane fuzz seed 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Cut to the symbol's data capacity, so small sizes keep only a prefix: with a capacity of 3,
    // only the first three codewords remain.
    data.resize(std::min<std::size_t>(data.size(), static_cast<std::size_t>(dm::DataCodewordCount(sizeIndex))));
    return data;
}

void DecoderSeeds(Corpus& corpus)
{
    using dmtest::PackEdifact;
    using dmtest::PackTriple;
    using dmtest::Randomise255;
    // Each stream is the codeword part of a decode_data input; the two header bytes are added
    // below.
    const std::vector<Bytes> streams = {
        {66, 67, 129, 10, 20},                                             // ASCII, pad ends the data
        {142, 130, 229},                                                   // digit pairs
        {232, 50, 51},                                                     // FNC1 first
        {66, 232, 67, 232, 68},                                            // FNC1 second, then separator
        {93, 241, 4, 93, 66},                                              // ECI after a backslash
        {241, 130, 5, 66}, {241, 200, 2, 3, 66},                           // two- and three-codeword ECI
        {236, 66, 67}, {237, 66, 232},                                     // macro headers
        {233, 33, 1, 1, 232, 66}, {233, 0x10, 7, 9, 66},                   // structured append
        {235, 66, 235, 93},                                                // upper shift
        Join({{230}, PackTriple(14, 15, 16), {254, 66}}),                  // C40
        Join({{230}, PackTriple(0, 5, 1), PackTriple(27, 1, 30), PackTriple(14, 2, 1), {254}}),
        Join({{239}, PackTriple(14, 15, 16), PackTriple(2, 26, 3), {254}}), // Text
        Join({{238}, PackTriple(0, 1, 2), PackTriple(3, 4, 39), {254, 66}}), // X12
        Join({{240}, PackEdifact(1, 2, 3, 31), {66}}),                     // EDIFACT
        Join({{240}, PackEdifact(1, 2, 3, 4), PackEdifact(32, 63, 31, 0), {66, 67}}),
        {231, Randomise255(3, 2), Randomise255('a', 3), Randomise255('\\', 4), Randomise255(0, 5), 66},
        {231, Randomise255(0, 2), Randomise255(1, 3), Randomise255(2, 4)},  // Base256 to the end
        {231, Randomise255(250, 2), Randomise255(1, 3), 1, 2, 3},          // two length codewords, too long
    };
    for (const Bytes& s : streams) {
        // Header {0, 0}: modifier kModifiers[0 % 6] = -1, and capacity choice 0 selects
        // CcDMCode::kTextBufferSize.
        corpus.Add(Join({{0, 0}, s}));   // no modifier yet, the record's buffer
        // Header {3, 9}: modifier kModifiers[3] = 4, and a text buffer of exactly 9 bytes.
        corpus.Add(Join({{3, 9}, s}));   // ECI already in use, a 9-byte buffer
    }
    // The largest data capacity in digit pairs and in ECI designators.
    int most = 0;
    // The same maximum the fuzzer computes, which is also where it clips the codewords, so these
    // seeds fill the whole allowed length.
    for (int i = 0; i < dm::kSymbolSizeCount; ++i)
        most = std::max(most, dm::DataCodewordCount(i));
    corpus.Add(Join({{0, 0}, Bytes(static_cast<std::size_t>(most), 229)}));
    Bytes eci = {0, 0};
    // Pairs are appended until the codewords after the two header bytes reach at least `most`; for
    // an odd `most`, such as 5, this gives 6, and the fuzzer drops the last one.
    while (static_cast<int>(eci.size()) < most + 2) {
        eci.push_back(241);
        eci.push_back(93);
    }
    corpus.Add(eci);
    // Padded data of real symbols.
    for (int index : {0, 5, 23, 29})
        corpus.Add(Join({{0, 0}, dmtest::BuildSymbol(index, DataFor(index)).paddedData}));
}

// For every size, a clean codeword stream, then the same stream with its last block damaged by t
// and by t + 1 errors: the edge of what correction can repair and one past it. The first header
// byte is the size index and the other two are zero.
void ReedSolomonSeeds(Corpus& corpus)
{
    for (int index = 0; index < dm::kSymbolSizeCount; ++index) {
        const Bytes stream = dmtest::BuildSymbol(index, DataFor(index)).codewords;
        // Integer halving: an eccPerBlock of 5 gives t = 2.
        const int t = dm::kSymbolTable[index].eccPerBlock / 2;
        corpus.Add(Join({{static_cast<std::uint8_t>(index), 0, 0}, stream}));
        for (int errors : {t, t + 1}) {
            Bytes damaged = stream;
            dmtest::DamageBlock(damaged, index, dmtest::BlockCount(index) - 1, errors, static_cast<std::uint32_t>(index));
            corpus.Add(Join({{static_cast<std::uint8_t>(index), 0, 0}, damaged}));
        }
    }
}

// Row by row, most significant bit first, the order in which placement_fuzzer reads its grid. For
// example, with 10 columns the module at row 1, column 3 is bit 13: byte 1, mask 0x80 >> 5 = 0x04.
// The byte count rounds up, so trailing bits stay zero.
Bytes PackBits(const dmtest::ModuleMatrix& m)
{
    Bytes bits(static_cast<std::size_t>(m.rows * m.columns + 7) / 8, 0);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            if (m.At(r, c)) {
                const int bit = r * m.columns + c;
                bits[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
            }
    return bits;
}

void PlacementSeeds(Corpus& corpus)
{
    for (int index = 0; index < dm::kSymbolSizeCount; ++index) {
        const dmtest::BuiltSymbol symbol = dmtest::BuildSymbol(index, DataFor(index));
        const auto i = static_cast<std::uint8_t>(index);
        // Flags 1 turn correction on with no geometry fault; modifier byte 0 selects -1.
        corpus.Add(Join({{i, 1, 0}, PackBits(symbol.mapping)}));
        // Beyond repair, read with correction off.
        Bytes damaged = symbol.codewords;
        // One error more than half the block's check codewords, in block 0.
        dmtest::DamageBlock(damaged, index, 0, dm::kSymbolTable[index].eccPerBlock / 2 + 1);
        // Flags 0 turn correction off, so the fuzzer still decodes the damaged data.
        corpus.Add(Join({{i, 0, 0}, PackBits(dmtest::BuildSymbolFromStream(index, damaged).mapping)}));
    }
}

void ReadSeeds(Corpus& corpus)
{
    // One rendering to seed: symbol size, pixels per module, bits per pixel, row order, polarity,
    // rotation in degrees and horizontal mirroring.
    struct Case {
        int sizeIndex;
        double moduleSize;
        int depth;
        dmtest::RowOrder order;
        dmtest::Polarity polarity;
        double rotation;
        bool mirror;
    };
    using dmtest::Polarity;
    using dmtest::RowOrder;
    const Case cases[] = {
        {0, 4, 8, RowOrder::TopDown, Polarity::DarkOnLight, 0, false},
        {0, 3, 1, RowOrder::BottomUp, Polarity::DarkOnLight, 0, false},
        {1, 4, 2, RowOrder::TopDown, Polarity::LightOnDark, 0, false},
        {1, 4, 4, RowOrder::BottomUp, Polarity::DarkOnLight, 10, false},
        {3, 3, 24, RowOrder::TopDown, Polarity::DarkOnLight, 0, true},
        {24, 4, 32, RowOrder::BottomUp, Polarity::DarkOnLight, 0, false},
        {2, 5, 8, RowOrder::TopDown, Polarity::DarkOnLight, 30, false},
        {26, 3, 8, RowOrder::TopDown, Polarity::LightOnDark, 90, false},
    };
    for (const Case& c : cases) {
        const dmtest::BuiltSymbol symbol = dmtest::BuildSymbol(c.sizeIndex, DataFor(c.sizeIndex));
        dmtest::RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.bitsPerPixel = c.depth;
        options.rowOrder = c.order;
        options.polarity = c.polarity;
        options.rotationDegrees = c.rotation;
        options.mirror = c.mirror;
        options.supersample = 2;
        dmtest::RenderedSymbol rendered = dmtest::RenderSymbol(symbol.modules, options);
        const dmtest::PixelBuffer& p = rendered.pixels;
        // The read input stores width - 1 and height - 1 in one byte each, so larger renderings
        // cannot be described.
        if (p.width > 256 || p.height > 256)
            continue;
        dmfuzz::ReadInput in;
        in.width = p.width;
        in.height = p.height;
        in.depth = c.depth;
        // Bytes the pixels themselves need per row; the rest of the renderer's stride goes into
        // the row padding bits. For example, a width of 50 at 24 bits needs 150 bytes, and a
        // stride of 152 gives padding 2, so flags 64.
        const int packedRow = (p.width * c.depth + 7) / 8;
        in.flags = (p.stride - packedRow) << dmfuzz::kRowPaddingShift;
        // StoredRows then points at the last stored row with a negative pitch, so bytes written
        // bottom row first are walked top to bottom.
        if (c.order == RowOrder::BottomUp)
            in.flags |= dmfuzz::kNegativePitch;
        if (c.mirror)
            in.flags |= dmfuzz::kMirrorX;
        in.timeout = 50;
        // Fractional module sizes are truncated: 3.0 gives 3.
        in.minModuleSize = static_cast<int>(c.moduleSize);
        in.maxGap = static_cast<int>(c.moduleSize);
        corpus.Add(Join({in.Header(), p.bytes}));
        // The same picture read twice in a small region with a fixed size.
        in.flags |= dmfuzz::kSetRoi | dmfuzz::kReadTwice;
        in.roi[0] = 1;
        in.roi[1] = 1;
        in.roi[2] = p.width - 2;
        in.roi[3] = p.height - 2;
        // Choice 1 is SetSize(rows, columns), given the symbol's true size from the table.
        in.sizeChoice = 1;
        in.sizeRows = dm::kSymbolTable[c.sizeIndex].rows;
        in.sizeColumns = dm::kSymbolTable[c.sizeIndex].columns;
        in.effort = 2;
        corpus.Add(Join({in.Header(), p.bytes}));
    }
}

#ifdef DORVANE_SEEDS_WITH_QT
// Renders the smallest symbol in 8-bit grey, then writes it in each format the installed Qt image
// plugins can write. Each of seven pixel formats is tried; any combination that the writer refuses
// adds no seed.
void ImageFileSeeds(Corpus& corpus)
{
    const dmtest::BuiltSymbol symbol = dmtest::BuildSymbol(0, DataFor(0));
    dmtest::RenderOptions options;
    options.moduleSize = 2;
    options.supersample = 1;
    dmtest::RenderedSymbol rendered = dmtest::RenderSymbol(symbol.modules, options);
    const dmtest::PixelBuffer& p = rendered.pixels;   // 8 bits, top-down
    QImage grey(p.width, p.height, QImage::Format_Grayscale8);
    // Copied pixel by pixel because the renderer's stride and the QImage line length may differ.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            grey.scanLine(y)[x] = p.bytes[static_cast<std::size_t>(y) * p.stride + x];
    // Grey levels mapped onto a four-entry palette of black, two greys and white.
    QImage indexed4 = grey.convertToFormat(QImage::Format_Indexed8, {qRgb(0, 0, 0), qRgb(85, 85, 85),
                                                                      qRgb(170, 170, 170), qRgb(255, 255, 255)});
    const QImage variants[] = {
        grey,
        grey.convertToFormat(QImage::Format_Mono),
        indexed4,
        grey.convertToFormat(QImage::Format_RGB32),
        grey.convertToFormat(QImage::Format_ARGB32),
        grey.convertToFormat(QImage::Format_RGB888),
        grey.convertToFormat(QImage::Format_RGB555),
    };
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        for (const QImage& image : variants) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, format);
            // Only images that were written in full are kept.
            if (writer.write(image))
                corpus.Add(Bytes(bytes.begin(), bytes.end()));
        }
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder; anything else prints the usage line and returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // Each constructor creates its folder at once, so every target's folder exists even if it
    // receives no seeds.
    Corpus decode(root, "decode_data"), rs(root, "reed_solomon"), placement(root, "placement"), read(root, "read");
    DecoderSeeds(decode);
    ReedSolomonSeeds(rs);
    PlacementSeeds(placement);
    ReadSeeds(read);
    // The counts are printed on one line; the image count is added when built with Qt, then the
    // line ends.
    std::printf("seeds: decode_data %d, reed_solomon %d, placement %d, read %d", decode.Count(), rs.Count(),
                placement.Count(), read.Count());
#ifdef DORVANE_SEEDS_WITH_QT
    Corpus images(root, "image_file");
    ImageFileSeeds(images);
    std::printf(", image_file %d", images.Count());
#endif
    std::printf("\n");
    return 0;
}
