// The one place that decides what a read is: the attempts (the picture as
// given, then what a patient user tries next), the acceptance rule, the time
// and pixel budgets, and every symbol mapped back to the picture's own
// coordinates. dmread, the Python module and the desktop program all read
// through here.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "CDib.h"
#include "CcDMRead.h"
#include "DibImage.h"
#include "ReadOptions.h"
#include "Symbol.h"

namespace dorvane {

// A picture in the caller's memory, read in place: top row first, pitch the
// byte step from one row to the next one down (any sign). 8 bits (grey, or
// indices into palette when one is given), 24 or 32 bits (colour bytes, the
// three first weighed equally, a fourth ignored); 1 and 4 bits with a palette.
struct ImageView {
    const std::uint8_t* top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;
    int bitsPerPixel = 8;
    const DibImage::Colour* palette = nullptr;   // 2^bitsPerPixel entries, or none (a grey ramp)

    static ImageView Of(const DibImage& image);
    // The pixels as a picture of their own (for the attempts that enlarge it).
    DibImage ToDibImage() const;
};

using Clock = std::chrono::steady_clock;

// Reads pictures one after the other, keeping the engine's working storage
// and the enlarged copies' buffers between reads: one Reader per thread.
class Reader {
public:
    // start: when the picture's time began (before it was loaded, say); the
    // time limit counts from there.
    ReadResult Read(const ImageView& image, const ReadOptions& options, Clock::time_point start = Clock::now());
    ReadResult Read(const DibImage& image, const ReadOptions& options, Clock::time_point start = Clock::now());

private:
    enum class Picture { AsGiven, Zoomed, Enlarged, MarginEnlarged, MarginEnlargedTwice };
    struct Attempt;
    struct Shown {                  // the picture an attempt reads and how it maps to the given one
        ImageView view;
        int margin = 0;
        int zoom = 1;
    };
    std::optional<Shown> PictureFor(Picture picture, const ImageView& image, long long maxPixels);
    const DibImage& Source(const ImageView& image);
    // One attempt on the picture shown; region: the search region in the given picture's coordinates.
    ReadResult ReadOnce(const Shown& shown, const ImageView& image, const Region& region, const ReadOptions& options);

    CcDMRead reader_;
    CDib dib_;
    DibImage source_;               // the given picture as a DibImage, made when an attempt needs one
    DibImage grey_;
    DibImage zoomed_;
    DibImage enlarged_;
    DibImage margined_;
    DibImage margined4_;
};

// One read with a reader of its own.
ReadResult Read(const ImageView& image, const ReadOptions& options);
ReadResult Read(const DibImage& image, const ReadOptions& options);

// The picture as 8-bit grey levels: palette entries and colour bytes turned
// into grey the way the engine weighs colour bytes ((blue + green + red) / 3).
DibImage GreyLevels(const ImageView& image);

// An 8-bit grey picture inside a margin of the given width, filled with the
// lightest grey found along the picture's edge.
DibImage WithMargin(const DibImage& grey, int margin);

}  // namespace dorvane
