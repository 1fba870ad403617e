#include "DotSurvey.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dorvane::marks {

namespace {

// A dot stands out of its ring by this many grey levels (at half size, where
// two by two pixels are averaged); etched marks of 18 levels keep about 12.
constexpr int kDotContrast = 8;
// Half-size pixels per side of a counting tile (32 pixels of the picture).
constexpr int kTile = 16;
// Rings of 1, 2 and 3 half-size pixels: dots of about 2 to 12 pixels across.
constexpr int kRadii = 3;
// A tile counts where this many of its looks fall on a dot; a cluster needs
// this many in such tiles (a 10 x 10 symbol has some 50 dark modules, a look
// meets a small one about every second time).
constexpr int kTileDots = 4;
constexpr int kClusterDots = 16;

// The least and greatest grey of each column of a row of tiles, one
// half-size row at a time (an elementwise loop, which the compiler turns into
// vector instructions); `first` starts the row of tiles.
void ColumnExtremes(const std::uint8_t* __restrict row, int width, bool first, std::uint8_t* __restrict lowest,
                    std::uint8_t* __restrict highest)
{
    if (first) {
        std::memcpy(lowest, row, static_cast<size_t>(width));
        std::memcpy(highest, row, static_cast<size_t>(width));
        return;
    }
    for (int i = 0; i < width; ++i) {
        lowest[i] = std::min(lowest[i], row[i]);
        highest[i] = std::max(highest[i], row[i]);
    }
}

}  // namespace

bool FaintPicture(const SurveyWork& work)
{
    return work.tiles > 0 && 6 * work.busyTiles < work.tiles;
}

void SurveyDots(const detector::GreyView& view, const CRect& roi, SurveyWork& work, std::vector<DotCluster>& out)
{
    out.clear();
    work.tiles = work.busyTiles = 0;
    work.width = work.height = 0;
    const int w = roi.right - roi.left, h = roi.bottom - roi.top;
    if (!view.pixels || roi.left < 0 || roi.top < 0 || roi.right > view.width || roi.bottom > view.height)
        return;
    const int hw = w / 2, hh = h / 2;
    if (hw < 16 || hh < 16)
        return;
    // The half-size picture, top row first: each pixel the mean of two by
    // two (the mean of the two rows, then of the two columns, each rounded up),
    // eight at a time where the processor has SSE2.
    work.half.resize(static_cast<size_t>(hw) * static_cast<size_t>(hh));
    work.width = hw;
    work.height = hh;
    work.roi = roi;
    const int tilesX = (hw + kTile - 1) / kTile, tilesY = (hh + kTile - 1) / kTile;
    const size_t tiles = static_cast<size_t>(tilesX) * static_cast<size_t>(tilesY);
    work.lowest.resize(static_cast<size_t>(hw));
    work.highest.resize(static_cast<size_t>(hw));
    const std::uint8_t* top = view.pixels + static_cast<std::ptrdiff_t>(view.height - roi.bottom) * view.pitch + roi.left;
    for (int j = 0; j < hh; ++j) {
        const std::uint8_t* a = top + static_cast<std::ptrdiff_t>(2 * j) * view.pitch;
        const std::uint8_t* b = a + view.pitch;
        std::uint8_t* to = &work.half[static_cast<size_t>(j) * static_cast<size_t>(hw)];
        int i = 0;
#if defined(__SSE2__)
        const __m128i low = _mm_set1_epi16(0x00FF);
        for (; i + 8 <= hw; i += 8) {
            const __m128i rows = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * i)));
            const __m128i both = _mm_avg_epu16(_mm_and_si128(rows, low), _mm_srli_epi16(rows, 8));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(both, both));
        }
#endif
        for (; i < hw; ++i) {
            const int left = (a[2 * i] + b[2 * i] + 1) >> 1, right = (a[2 * i + 1] + b[2 * i + 1] + 1) >> 1;
            to[i] = static_cast<std::uint8_t>((left + right + 1) >> 1);
        }
        // A tile is busy when its grey levels span more than kBusyRange.
        ColumnExtremes(to, hw, j % kTile == 0, work.lowest.data(), work.highest.data());
        if (j % kTile == kTile - 1 || j == hh - 1)
            for (int t = 0; t < tilesX; ++t) {
                const int from = t * kTile, end = std::min(hw, from + kTile);
                const std::uint8_t lo = *std::min_element(&work.lowest[static_cast<size_t>(from)], &work.lowest[static_cast<size_t>(end)]);
                const std::uint8_t hi = *std::max_element(&work.highest[static_cast<size_t>(from)], &work.highest[static_cast<size_t>(end)]);
                work.busyTiles += hi - lo > kBusyRange;
            }
    }
    work.tiles = static_cast<int>(tiles);
    work.counts.assign(tiles * 2 * kRadii, 0);

    const std::uint8_t* H = work.half.data();
    const std::ptrdiff_t row = hw;
    // The ring of radius r: four points on the axes at r, four on the
    // diagonals; the first one is tested on its own, before the others.
    std::ptrdiff_t rings[kRadii][7];
    for (int r = 1; r <= kRadii; ++r) {
        const std::ptrdiff_t d = r == 3 ? 2 : 1;
        const std::ptrdiff_t ring[7] = {-r, r * row, -r * row, -d - d * row, d - d * row, -d + d * row, d + d * row};
        std::copy(ring, ring + 7, rings[r - 1]);
    }
    // Whether the pixel at i of row p stands out of a ring as a dot, counted in its tile.
    auto look = [&](const std::uint8_t* p, std::uint16_t* tileRow, int i) {
        const int v = p[i];
        for (int r = 1; r <= kRadii; ++r) {
            const int first = p[i + r];
            const bool dark = v + kDotContrast < first;
            if (!dark && v <= first + kDotContrast)
                continue;
            const std::ptrdiff_t* ring = rings[r - 1];
            bool stands = true;
            for (int k = 0; k < 7 && stands; ++k) {
                const int q = p[i + ring[k]];
                stands = dark ? v + kDotContrast < q : v > q + kDotContrast;
            }
            if (stands)
                ++tileRow[static_cast<size_t>(i / kTile) * 2 * kRadii + (dark ? 0 : kRadii) + static_cast<size_t>(r - 1)];
        }
    };
    // Every second pixel of every second row: a dot of two half-size pixels
    // or more is met at least once, and the pass costs a quarter. Sixteen
    // pixels at a time, a pixel is looked at only when it stands out of both
    // of its neighbours at the same distance along the row, in one colour:
    // most pixels of ground, of edges and of noise do not.
    for (int j = kRadii; j < hh - kRadii; j += 2) {
        const std::uint8_t* p = H + static_cast<std::ptrdiff_t>(j) * row;
        std::uint16_t* tileRow = &work.counts[static_cast<size_t>(j / kTile) * static_cast<size_t>(tilesX) * 2 * kRadii];
        int i = kRadii;
#if defined(__SSE2__)
        const __m128i contrast = _mm_set1_epi8(static_cast<char>(kDotContrast)), zero = _mm_setzero_si128();
        for (; i + 16 <= hw - kRadii; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i raised = _mm_adds_epu8(v, contrast);
            __m128i flat = _mm_set1_epi8(-1);   // 0xFF where no distance shows a dot
            for (int r = 1; r <= kRadii; ++r) {
                const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + r));
                const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - r));
                // Darker than both by the contrast: both minus (v + contrast) above zero.
                const __m128i notDark = _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(after, raised), zero),
                                                     _mm_cmpeq_epi8(_mm_subs_epu8(before, raised), zero));
                const __m128i notLight =
                    _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_adds_epu8(after, contrast)), zero),
                                 _mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_adds_epu8(before, contrast)), zero));
                flat = _mm_and_si128(flat, _mm_and_si128(notDark, notLight));
            }
            // Every second pixel: bits 0, 2, 4 ... (i - kRadii is even).
            unsigned candidates = ~static_cast<unsigned>(_mm_movemask_epi8(flat)) & 0x5555u;
            while (candidates != 0) {
                look(p, tileRow, i + std::countr_zero(candidates));
                candidates &= candidates - 1;
            }
        }
#endif
        for (; i < hw - kRadii; i += 2)
            look(p, tileRow, i);
    }

    for (int colour = 0; colour < 2; ++colour) {
        DotCluster c;
        c.darkMarks = colour == 0;
        int x0 = tilesX, y0 = tilesY, x1 = -1, y1 = -1, best = 0;
        for (int r = 0; r < kRadii; ++r) {
            int dots = 0;
            for (int ty = 0; ty < tilesY; ++ty)
                for (int tx = 0; tx < tilesX; ++tx) {
                    const int n = work.counts[(static_cast<size_t>(ty) * tilesX + tx) * 2 * kRadii + colour * kRadii + r];
                    if (n < kTileDots)
                        continue;
                    dots += n;
                    x0 = std::min(x0, tx), y0 = std::min(y0, ty), x1 = std::max(x1, tx), y1 = std::max(y1, ty);
                }
            if (dots > best)
                best = dots, c.radius = r + 1;
            c.dots += dots;
        }
        if (c.dots < kClusterDots)
            continue;
        // The tiles with a margin of a tile and a quarter of their extent
        // (where glare or a gradient flattens the dots, the tiles of a
        // symbol's edge may not count), in the view's coordinates (y upward;
        // row 0 of the half picture is the region's top row).
        const int mx = 1 + (x1 - x0 + 1) / 4, my = 1 + (y1 - y0 + 1) / 4;
        const int left = std::max(0, (x0 - mx) * kTile * 2), right = std::min(w, (x1 + 1 + mx) * kTile * 2);
        const int fromTop = std::max(0, (y0 - my) * kTile * 2), toBottom = std::min(h, (y1 + 1 + my) * kTile * 2);
        c.region = {roi.left + left, roi.bottom - toBottom, roi.left + right, roi.bottom - fromTop};
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const DotCluster& a, const DotCluster& b) { return a.dots > b.dots; });
}

}  // namespace dorvane::marks
