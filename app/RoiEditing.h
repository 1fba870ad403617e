// Mouse editing of the region of interest, in image coordinates.
#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

#include "DMTypes.h"

// Where a point lies relative to the region: 1 left edge, 2 right edge,
// 4 top edge (smaller y), 8 bottom edge, sums of an x and a y edge for the
// corners, 16 inside away from the edges, 0 elsewhere. Edges catch points
// within 4 units.
int HitCode(const CRect& roi, QPoint p);

// The cursor that shows what dragging at a hit code does.
Qt::CursorShape CursorForHitCode(int hitCode);

// One step of a drag: the edges named by dragMode follow p; dragMode 16
// moves the whole region by p - last, each axis only while the region stays
// strictly inside the image. An edge dragged across the opposite one swaps
// places with it and dragMode follows (left becomes right ...), so the region
// stays the right way round and every edge can still be grabbed.
void DragRoi(CRect& roi, int& dragMode, QPoint p, QPoint last, QSize image);

// The region that covers the whole image (the initial region when there is none).
CRect WholeImageRoi(QSize image);
