/*
 * Geometry behind accepting a read: the cross-product side test feeds QuadContains, the shoelace
 * area feeds LargerCandidates, and Encloses combines area, pitch and containment of every corner.
 */
#include "Acceptance.h"

#include <cmath>

#include "../decoding/CorrectionMargin.h"

namespace dm::reader {

namespace {

// Cross product of (b - a) and (p - a): its sign tells the side of p.
double Side(const geometry::PointD& a, const geometry::PointD& b, const geometry::PointD& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

bool QuadContains(const Quad& quad, const geometry::PointD& p)
{
    // Inside, or on the border, when no two edges see p on opposite sides; a zero cross product
    // sets neither flag, so points on an edge pass.
    bool positive = false, negative = false;
    for (int k = 0; k < 4; ++k) {
        const double s = Side(quad[static_cast<size_t>(k)], quad[static_cast<size_t>((k + 1) % 4)], p);
        positive = positive || s > 0;
        negative = negative || s < 0;
    }
    return !(positive && negative);
}

bool PassesMargin(int index, const decoding::CodewordRead& read)
{
    return read.Result == ReadStatus::Ok && decoding::CorrectionMarginDigits(index, read) >= kRequiredMarginDigits;
}

double QuadArea(const Quad& q)
{
    double twice = 0;
    for (int k = 0; k < 4; ++k) {
        const geometry::PointD& a = q[static_cast<size_t>(k)];
        const geometry::PointD& b = q[static_cast<size_t>((k + 1) % 4)];
        twice += a.x * b.y - b.x * a.y;
    }
    // Shoelace sum; the absolute value makes the area independent of the corners' winding order.
    return std::fabs(twice) / 2;
}

void LargerCandidates::Remember(const Quad& quad, double pitch)
{
    // A full store drops the newcomer, so the earliest candidates of the read are the ones kept.
    if (count == kCapacity)
        return;
    entries[static_cast<size_t>(count++)] = {quad, QuadArea(quad), pitch};
}

bool LargerCandidates::Encloses(const Quad& read, double pitch, int first) const
{
    const double area = QuadArea(read);
    for (int i = 0; i < count && i < first; ++i) {
        const Entry& e = entries[static_cast<size_t>(i)];
        // A 10 by 10 read (area 100) is checked only against remembered quadrilaterals of area 400
        // or more.
        if (e.area < 4 * area)
            continue;
        if (e.pitch > 0 && pitch > 0 && (pitch > 2 * e.pitch || e.pitch > 2 * pitch))
            continue;
        bool all = true;
        for (const geometry::PointD& corner : read)
            all = all && QuadContains(e.quad, corner);
        if (all)
            return true;
    }
    return false;
}

}  // namespace dm::reader
