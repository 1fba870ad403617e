// Edge-directed enlargement to twice the width and height, at the same depth,
// so that the reader sees more pixels per module. Works byte by byte on
// pictures of 8 bits per pixel or more (for 8 bits the bytes are colour-table
// indices, averaged as numbers, which suits grey tables).
#pragma once

#include "DibImage.h"

namespace dorvane {

// Answers the enlarged picture: for each 2 x 2 block of source pixels
// a (top left), r (right), d (below), e (diagonal), byte by byte:
//   (2x, 2y) = a, (2x+1, 2y) = (a+r)/2, (2x, 2y+1) = (a+d)/2, and
//   (2x+1, 2y+1) = (a+e)/2 when |a-e| < |r-d|, otherwise (r+d)/2.
// Rows count from the top of the picture. Along the last row and column the
// missing neighbours are the edge pixels themselves, so the enlargement has no
// dark border: a uniform picture stays uniform. An empty source, a depth below
// 8 bits, or a result too large to hold gives an empty image.
DibImage DoubleImage(const DibImage& source);

}  // namespace dorvane
