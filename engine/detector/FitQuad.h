// The quadrilateral around one traced border: four corners from the
// border's extreme points, then a least-squares line through the outermost
// edge points of every side and the corners again where those lines cross.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "Geometry.h"
#include "TraceBorder.h"

namespace dorvane::detector {

struct BorderQuad {
    std::array<PointF, 4> corners;     // in the order the border passes them
    std::array<PointF, 4> turns;       // the border points the corners come from
    std::array<Line, 4> sides;         // side k runs from corner k to corner k + 1
    // Share of side k (corner k to corner k + 1) along which edge points lie
    // on its line: near 1 for a solid side, about half for a timing side.
    std::array<double, 4> coverage{};
    // The border indices of the turns, in border order; set (with `turns`)
    // once the outline passed every test but the straightness of its sides,
    // so that a bent outline can be fitted with curves (BentOutline.h).
    std::array<size_t, 4> turnIndex{};
    bool turnsFound = false;
};

// Solid sides of the finder run straight along most of their length.
constexpr double kMinSolidCoverage = 0.6;

// False when the border is no plausible symbol outline: too small, too thin,
// one colour inside, or no two adjacent sides straight enough to be a finder.
// The cheap tests come first, the line fits last. Only sides with a high
// coverage are trustworthy: the timing sides of a symbol are found again
// from the finder (TimingSides.h). `border` is a traced outline: consecutive
// points are neighbours (the searches for its extreme points rely on it).
bool FitQuad(const PreparedImage& image, bool darkInk, const std::vector<PixelPoint>& border, double minSide,
             BorderQuad& quad);

}  // namespace dorvane::detector
