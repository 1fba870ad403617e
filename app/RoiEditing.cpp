/*
 * Turns mouse positions into region edits. HitCode classifies a point against the region, and
 * CursorForHitCode shows the matching cursor. DragRoi applies each move, using the hit code as its
 * drag mode and updating that mode when edges cross.
 */
#include "RoiEditing.h"

#include <cstdlib>
#include <utility>

namespace {
constexpr int kGrip = 4;  // how far from an edge a point still grips it
}

int HitCode(const CRect& roi, QPoint p)
{
    const int x = p.x();
    const int y = p.y();
    if (x < roi.left - kGrip || x >= roi.right + kGrip || y < roi.top - kGrip ||
        y >= roi.bottom + kGrip)
        return 0;
    int code = 0;
    // Left is tested before right, so in a region at most 8 units wide a point near both edges
    // grips the left one; top likewise wins over bottom.
    if (std::abs(roi.left - x) <= kGrip)
        code += 1;
    else if (std::abs(roi.right - x) <= kGrip)
        code += 2;
    if (std::abs(roi.top - y) <= kGrip)
        code += 4;
    else if (std::abs(roi.bottom - y) <= kGrip)
        code += 8;
    // For a region from 10 to 50 by 20 to 60, (12, 58) gives 1 + 8 = 9 and (30, 40) gives 16.
    if (code == 0 && x >= roi.left && x < roi.right && y >= roi.top && y < roi.bottom)
        code = 16;
    return code;
}

Qt::CursorShape CursorForHitCode(int hitCode)
{
    switch (hitCode) {
    case 1:
    case 2:
        return Qt::SizeHorCursor;
    case 4:
    case 8:
        return Qt::SizeVerCursor;
    // y grows upward on screen, so left-top (5) is the lower-left corner.
    case 5:
    case 10:
        return Qt::SizeBDiagCursor;
    case 6:
    case 9:
        return Qt::SizeFDiagCursor;
    case 16:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void DragRoi(CRect& roi, int& dragMode, QPoint p, QPoint last, QSize image)
{
    if (dragMode & 1)
        roi.left = p.x();
    if (dragMode & 2)
        roi.right = p.x();
    if (dragMode & 4)
        roi.top = p.y();
    if (dragMode & 8)
        roi.bottom = p.y();
    if (dragMode != 16 && roi.left > roi.right) {
        std::swap(roi.left, roi.right);
        // Dragging a left edge at 10 past a right edge at 50 to 60 gives left 50, right 60 and
        // mode 2, so later moves drag the right edge.
        dragMode ^= 1 | 2;
    }
    if (dragMode != 16 && roi.top > roi.bottom) {
        std::swap(roi.top, roi.bottom);
        dragMode ^= 4 | 8;
    }
    if (dragMode == 16) {
        const int dx = p.x() - last.x();
        // Each axis moves on its own, so at an image border the region still slides along the
        // other axis.
        if (roi.left + dx > 0 && roi.right + dx < image.width()) {
            roi.left += dx;
            roi.right += dx;
        }
        const int dy = p.y() - last.y();
        if (roi.top + dy > 0 && roi.bottom + dy < image.height()) {
            roi.top += dy;
            roi.bottom += dy;
        }
    }
}

CRect WholeImageRoi(QSize image)
{
    if (image.isEmpty())
        return {0, 0, 999999, 999999};
    return {0, 0, image.width() - 1, image.height() - 1};
}
