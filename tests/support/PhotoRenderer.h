// Symbols as photographs and scans show them, painted onto a shared canvas so
// that one picture can hold several: any outline, a bend around a cylinder,
// ink spread or ink loss, a quiet zone of any width (or none, against the
// picture's edge), and motion blur over the finished picture.
#pragma once

#include <array>

#include "GreyImage.h"
#include "Homography.h"
#include "ModuleMatrix.h"
#include "SymbolRenderer.h"

namespace dmtest {

struct PaintOptions {
    // Where corners 0..3 go (as RenderedSymbol names them), image coordinates.
    std::array<Point2, 4> corners;
    // The symbol lies on a cylinder whose axis runs along its columns: the
    // columns near the middle look wider than those near the left and right
    // edges. The angle is half the arc the symbol covers; 0 is flat.
    double bendDegrees = 0;
    // The cylinder seen this far off square-on, tilted along its axis (a
    // bottle photographed from above or below): the parts of the surface
    // that turn away from the camera shift along the columns, so each row
    // shows as an arc (a conic through the perspective), not a straight line.
    // Needs a bend; 0 sees the cylinder square-on.
    double viewTiltDegrees = 0;
    // Dark (ink) modules grow by this share of a module in total width and
    // height; negative values shrink them (ink loss).
    double inkSpread = 0;
    Polarity polarity = Polarity::DarkOnLight;
    int darkLevel = 25;
    int lightLevel = 230;
    double quietZone = 2;   // modules of the symbol's ground painted around it
    int supersample = 4;
};

struct PaintedSymbol {
    std::array<Point2, 4> corners;
    int rows = 0;
    int columns = 0;
    double bendDegrees = 0;
    double viewTiltDegrees = 0;
    Homography frame;   // the flat frame: u, v in modules before the bend

    // Image position of the centre of module (row, column), the bend included.
    Point2 ModuleCentre(int row, int column) const;
};

// The corners of a symbol of modules turned counterclockwise by degrees about
// its centre, optionally mirrored, in the order PaintOptions::corners wants.
std::array<Point2, 4> PlaceSymbol(const ModuleMatrix& modules, Point2 centre, double moduleSize, double degrees,
                                  bool mirror = false);

// Perspective as a camera shows a symbol at an angle: the side between
// corners 2 and 3 shrinks about its middle by this share.
void ShrinkFarSide(std::array<Point2, 4>& corners, double share);

// Moves the corners onto a canvas that leaves `gapNear` pixels before their
// smallest x and y and `gapFar` after their largest; answers the canvas's
// width and height.
std::array<int, 2> FitOnCanvas(std::array<Point2, 4>& corners, double gapNear, double gapFar);
// The same with a gap of its own on each side (x before, y before, x after,
// y after).
std::array<int, 2> FitOnCanvas(std::array<Point2, 4>& corners, double left, double bottom, double right, double top);

// Paints the symbol and its quiet zone over whatever the canvas shows there.
PaintedSymbol PaintSymbol(GreyImage& canvas, const ModuleMatrix& modules, const PaintOptions& options);

// A picture of one symbol on its own ground (the quiet zone's level): the
// options' corners moved onto a canvas `margin` pixels wider on every side.
struct PaintedPicture {
    GreyImage image;
    PaintedSymbol painted;
};
PaintedPicture PaintOnOwnCanvas(const ModuleMatrix& modules, PaintOptions options, double margin);

// Averages every pixel along a straight track of this length (pixels) at
// this angle (degrees counterclockwise from the x axis), as a camera moving
// during the exposure does.
void MotionBlur(GreyImage& image, double length, double degrees);

}  // namespace dmtest
