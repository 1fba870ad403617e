#include "../interface/CcDMRead.h"

// Shortens (dx, dy) from (x, y) so that its end stays inside the search
// region, keeping its direction as closely as integers allow. The ratios use
// the vector as given; products are 64-bit since a vector may be several
// times the region's size.
int CcDMRead::ClipToRoi(int x, int y, int dx, int dy, int& ox, int& oy) const
{
    ox = dx;
    oy = dy;
    if (x < Roi.left || x > Roi.right || y < Roi.top || y > Roi.bottom)
        return -1;
    long long cx = dx;
    long long cy = dy;
    int flags = 0;
    // From an inside start an end beyond a border implies a nonzero
    // component towards it; the tests against zero only guard the division.
    if (x + cx > Roi.right) {
        cx = static_cast<long long>(Roi.right) - x;
        cy = dx != 0 ? cx * dy / dx : 0;
        flags |= 1;
    }
    if (x + cx < Roi.left) {
        cx = static_cast<long long>(Roi.left) - x;
        cy = dx != 0 ? cx * dy / dx : 0;
        flags |= 1;
    }
    if (y + cy > Roi.bottom) {
        cy = static_cast<long long>(Roi.bottom) - y;
        cx = dy != 0 ? cy * dx / dy : 0;
        flags |= 2;
    }
    if (y + cy < Roi.top) {
        cy = static_cast<long long>(Roi.top) - y;
        cx = dy != 0 ? cy * dx / dy : 0;
        flags |= 2;
    }
    ox = static_cast<int>(cx);
    oy = static_cast<int>(cy);
    return flags;
}
