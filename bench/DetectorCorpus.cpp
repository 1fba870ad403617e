// Measures the photo detector on the sample corpus: for every picture, the
// symbols it locates, and whether one of the grids it offers (the primary,
// then the alternatives in order) goes through the engine's error correction
// and data decoding to the expected bytes. Prints one line per picture and
// the totals. Usage: detcorpus [FOLDER] [MIN_MODULE]
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "CorpusImages.h"
#include "DMReader.h"
#include "Readers.h"
#include "decoding/DecodeData.h"
#include "decoding/ReadCodewords.h"
#include "decoding/SymbolTable.h"
#include "detector/Detector.h"
#include "interface/StatusCodes.h"

namespace {

namespace det = dorvane::detector;

// The text of one grid through the engine's decoding half, or nothing.
bool DecodeGrid(const det::ModuleGrid& grid, int tableIndex, std::string& text)
{
    // An index outside the symbol table, such as a negative one, is refused before kSymbolTable is
    // indexed.
    if (tableIndex < 0 || tableIndex >= dm::kSymbolSizeCount)
        return false;
    const dm::SymbolAttributes& a = dm::kSymbolTable[tableIndex];
    // The size entry is built from the table row, so ExtractMapping knows the rows, columns and
    // data regions it must map.
    const det::SizeEntry size{a.rows, a.columns, a.regionRows, a.regionColumns, tableIndex};
    std::vector<unsigned char> mapping(static_cast<size_t>(grid.rows) * grid.columns);
    const int cells = det::ExtractMapping(grid, size, mapping.data(), static_cast<int>(mapping.size()));
    // Any other cell count means the grid did not fit this symbol size.
    if (cells != dm::MappingRows(a) * dm::MappingColumns(a))
        return false;
    mapping.resize(static_cast<size_t>(cells));
    C2DArray modules;
    // Resize and SetAt take the column first, then the row.
    modules.Resize(dm::MappingColumns(a), dm::MappingRows(a));
    for (int y = 0; y < dm::MappingRows(a); ++y)
        for (int x = 0; x < dm::MappingColumns(a); ++x)
            modules.SetAt(x, y, mapping[static_cast<size_t>(y) * dm::MappingColumns(a) + x]);
    std::vector<unsigned char> data(static_cast<size_t>(dm::CodewordBufferSize(a)));
    if (dm::decoding::ReadCodewords(modules, a.rows, a.columns, data).Result != dm::ReadStatus::Ok)
        return false;
    // Only the data codewords are kept for DecodeData; the rest of the buffer is dropped.
    data.resize(static_cast<size_t>(dm::DataCodewordCount(tableIndex)));
    int fnc1 = -1;
    std::vector<char> buffer(CcDMCode::kTextBufferSize);
    const dm::decoding::DecodedText decoded =
        dm::decoding::DecodeData(data, fnc1, buffer.data(), static_cast<int>(buffer.size()));
    if (decoded.Result != dm::ReadStatus::Ok)
        return false;
    // The message as transmitted: no symbology identifier, no ECI designators.
    text = dmbench::MessageBytes(std::string(buffer.data(), static_cast<size_t>(decoded.Length)));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Without arguments, the corpus folder under the build's shared directory is used with a
    // minimum module of 1.5. atof returns 0 for text that is not a number.
    const std::string folder = argc > 1 ? argv[1] : DORVANE_SHARED_DIR "/corpus";
    const double minModule = argc > 2 ? std::atof(argv[2]) : 1.5;
    const std::vector<dmbench::BenchImage> corpus = dmbench::LoadCorpus(folder);
    if (corpus.empty()) {
        std::cerr << "no pictures under " << folder << "\n";
        return 1;
    }
    // One work area is reused for every picture. DetectSymbols fills it, and the loop below walks
    // the symbols it holds.
    det::DetectorWork work;
    int located = 0, correct = 0, wrong = 0, byAlternative = 0;
    double seconds = 0;
    for (const dmbench::BenchImage& image : corpus) {
        CDib dib;
        dib.Attach(const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, image.stride, 8);
        det::DetectorOptions options;
        options.minModuleSize = minModule;
        options.roi = {0, 0, image.width, image.height};
        // Only detection is timed; the decoding attempts below are not counted.
        const auto start = std::chrono::steady_clock::now();
        const det::DetectorOutcome outcome = det::DetectSymbols(dib, options, work);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::string verdict = outcome.found ? "located, not decoded" : "not located";
        bool read = false;
        // Each located symbol is tried in turn: its primary grid, then its alternatives in order,
        // then a neighbour's alternative. used records which one succeeded: 0 for the primary, i +
        // 1 for alternative i, and alternativeCount + 1 for the neighbour, so with two
        // alternatives the neighbour gives 3.
        for (const det::LocatedSymbol& s : work) {
            std::string text;
            bool decoded = DecodeGrid(s.grid, s.tableIndex, text);
            int used = 0;
            for (int i = 0; !decoded && i < s.alternativeCount; ++i) {
                const det::GridChoice& alt = s.alternatives[static_cast<size_t>(i)];
                decoded = DecodeGrid(alt.grid, alt.tableIndex, text);
                used = i + 1;
            }
            if (!decoded) {
                if (const det::GridChoice* alt = det::NeighbourAlternative(work, s)) {
                    decoded = DecodeGrid(alt->grid, alt->tableIndex, text);
                    used = s.alternativeCount + 1;
                }
            }
            if (!decoded)
                continue;
            // The first symbol that decodes settles the verdict through the break below. Wrong
            // text counts as wrong and stops the loop, even if a later symbol would have matched.
            if (text == image.expected) {
                read = true;
                byAlternative += used > 0 ? 1 : 0;
                verdict = used > 0 ? "correct (alternative " + std::to_string(used) + ")" : "correct";
            } else {
                ++wrong;
                verdict = "WRONG TEXT";
            }
            break;
        }
        // This counts pictures with at least one located symbol, not symbols.
        located += outcome.found > 0 ? 1 : 0;
        correct += read ? 1 : 0;
        std::cout << image.name << " " << image.width << "x" << image.height << ": " << outcome.found
                  << " located, " << verdict << "\n";
    }
    std::cout << "pictures " << corpus.size() << ", located " << located << ", correct " << correct
              << " (by an alternative " << byAlternative << "), wrong " << wrong << ", detector time "
              << seconds * 1000 << " ms\n";
    return 0;
}
