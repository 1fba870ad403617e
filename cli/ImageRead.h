// Reads one image file with one engine object: loading, the optional
// enlargement and the engine calls in the same order as the desktop program's
// Read command, and, when asked to try harder, the further attempts a patient
// user would make.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "BatchResultsFile.h"
#include "DMReader.h"
#include "DibImage.h"
#include "ReaderSettings.h"

using dorvane::ReaderSettings;
class PixelBudget;

// One symbol's results, as the engine's record gives them, and whether the
// read counts (ReadAcceptance.h).
struct SymbolOutcome {
    bool decoded = false;        // the read counts
    bool verified = false;       // ... and its error correction confirmed the text
    std::string refusal;         // why a read the engine reported does not count
    std::string text;            // the engine's text, every byte of it
    int status = 0;
    int progress = 0;
    std::string report;          // ReportError()
    CSize symbolSize{0, 0};      // cx = columns, cy = rows
    CPoint corners[4] = {};
    double angle = 0.0;          // radians
    CSize moduleSize{0, 0};      // thousandths of a pixel
    int errorCount = 0;
    double readTime = 0.0;       // seconds, of the attempt reported
    int saPosition = 0;
    int saTotal = 0;
    int fileId = 0;
    int fnc1 = -1;               // symbology identifier modifier: 2, 3 FNC1, 4 to 6 ECI
    dorvane::ReadFigures figures;
};

// What reading one image gave. Its own symbol fields are the first symbol
// read (or the failed read, as the engine left its record); the picture's
// further symbols follow in moreSymbols, in the order the engine found them.
struct ReadOutcome : SymbolOutcome {
    std::string path;            // as the system spells it; "-" is standard input
    bool loaded = false;
    QString loadError;           // why the file could not be loaded
    QString warning;             // e.g. a region of interest that did not fit

    int width = 0;               // of the image as loaded
    int height = 0;
    int bitsPerPixel = 0;

    int flags = 0;               // answer of CcDMRead::ReadAll
    double totalReadTime = 0.0;  // seconds, of every attempt made
    int zoom = 1;                // 2 or 4 when the attempt read an enlarged image
    int margin = 0;              // pixels added on each side before enlarging
    bool mirrored = false;       // the attempt read the mirrored view (corners are in its coordinates)
    std::string attempt;         // which attempt these results come from
    int attempts = 0;            // attempts made
    bool timedOut = false;       // the time limit ended the attempts early
    std::vector<SymbolOutcome> moreSymbols;   // decoded symbols after the first, each accepted
};

// The image's outcome once for each symbol read: the picture's fields with
// that symbol's results, moreSymbols left empty. A picture without a read
// gives its one outcome (and never a further symbol).
std::vector<ReadOutcome> EachSymbol(const ReadOutcome& outcome);

// The results of a read (the answer of CcDMRead::ReadAll and its record) into out.
void TakeResults(int flags, const CcDMCode& code, ReadOutcome& out);

// The outcome of CcDMRead::ReadAll under these settings: the record's
// results, then the symbols it answered, each passed through the acceptance
// rule; the first accepted symbol becomes the outcome's own.
void TakeAllResults(int flags, const CcDMCode& code, const std::vector<std::unique_ptr<CcDMCode>>& symbols,
                    const ReaderSettings& settings, ReadOutcome& out);

class ImageReadSession {
public:
    // One engine object per session: use one session per thread. With a
    // budget, each picture takes its pixels from it while it is decoded and
    // read, and a picture larger than the whole budget is refused.
    explicit ImageReadSession(PixelBudget* budget = nullptr) : budget_(budget) {}

    // Loads the file (or standard input for "-") and reads it.
    ReadOutcome Read(const std::string& path, const ReaderSettings& settings, bool tryHarder);

    // Reads a picture already loaded: --timeout bounds all attempts together.
    // The engine's effort is the settings'; trying harder raises 0 to 1 (the
    // engine's second look at symbols it finds but cannot sample) unless the
    // settings leave that fallback out.
    void ReadPicture(const dorvane::DibImage& image, const ReaderSettings& settings, bool tryHarder,
                     ReadOutcome& out);
    ReadOutcome ReadImage(const dorvane::DibImage& image, const ReaderSettings& settings, bool tryHarder);

private:
    enum class Picture { AsLoaded, Zoomed, Enlarged, MarginEnlarged, MarginEnlargedTwice };
    struct Attempt;
    // The picture to read, made once per file; margin and zoom say how its
    // coordinates relate to the file's. Null when it cannot be made.
    const dorvane::DibImage* PictureFor(Picture picture, const dorvane::DibImage& image, int& margin, int& zoom);
    void ReadOnce(const dorvane::DibImage& image, const ReaderSettings& settings, ReadOutcome& out, int effort);

    PixelBudget* budget_;
    CcDMRead reader_;
    CDib dib_;
    dorvane::DibImage zoomed_;
    dorvane::DibImage enlarged_;
    dorvane::DibImage margined_;
    dorvane::DibImage margined4_;
};

// The picture as 8-bit grey levels: palette entries and colour bytes turned
// into grey the way the engine weighs colour bytes ((blue + green + red) / 3).
dorvane::DibImage GreyLevels(const dorvane::DibImage& image);

// An 8-bit grey picture inside a margin of the given width, filled with the
// lightest grey found along the picture's edge.
dorvane::DibImage WithMargin(const dorvane::DibImage& grey, int margin);
