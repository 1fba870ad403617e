// Draws a symbol's module matrix into a pixel buffer the engine can read:
// any module size, rotation, mirror image, polarity, depth and row order, or
// a free perspective given by the four corners; optionally blurred and noisy.
// It reports where the symbol's corners truly are, in the engine's image
// coordinates (x along a row, y upward from the picture's bottom row; pixel
// (x, y) covers [x, x + 1) x [y, y + 1)).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "GreyImage.h"
#include "Homography.h"
#include "ModuleMatrix.h"
#include "PixelBuffer.h"

namespace dmtest {

enum class Polarity { DarkOnLight, LightOnDark };

struct RenderOptions {
    double moduleSize = 8.0;          // pixels per module
    int quietZone = 2;                // modules of ground on each side when the image is sized automatically
    double rotationDegrees = 0.0;     // counterclockwise as the picture is seen
    bool mirror = false;              // draw the symbol's mirror image (left-right in its own frame)
    Polarity polarity = Polarity::DarkOnLight;
    int darkLevel = 0;
    int lightLevel = 255;
    int width = 0;                    // image size; 0 = symbol plus quiet zone
    int height = 0;
    std::optional<Point2> centre;     // symbol centre in image coordinates; default the image centre
    // Perspective: where corners 0..3 go (image coordinates). Replaces module
    // size, rotation, mirror and centre; an automatic image size then reaches
    // from the origin to the quiet zone's far side.
    std::optional<std::array<Point2, 4>> corners;
    int supersample = 4;              // samples per pixel along each axis (anti-aliasing)
    double blurSigma = 0.0;           // pixels
    double noiseSigma = 0.0;          // grey levels
    std::uint32_t noiseSeed = 1;
    int bitsPerPixel = 8;             // 1, 2, 4, 8, 24 or 32
    RowOrder rowOrder = RowOrder::TopDown;
};

struct RenderedSymbol {
    PixelBuffer pixels;
    // Corner k in image coordinates, named by the symbol's structure: 0 the far
    // end of the L's solid column, 1 the L's vertex, 2 the far end of the solid
    // row, 3 where the two dashed sides meet. For an unmirrored symbol drawn
    // upright these are top left, bottom left, bottom right and top right.
    std::array<Point2, 4> corners;
    double modulePitch = 0;           // pixels; mean over the four sides for a perspective
    Homography symbolToImage;         // u = columns from the left edge, v = rows from the top edge

    // Image position of the centre of module (row, column) of the symbol.
    Point2 ModuleCentre(int row, int column) const;
    // The corners as the engine sees them when the view's horizontal mirror
    // flag is set (x becomes width - x; a mirror image then reads upright).
    std::array<Point2, 4> CornersInMirroredView() const;
    void AttachTo(CDib& dib) { pixels.AttachTo(dib); }
};

// The symbol as grey levels before packing (for distortions of a test's own).
GreyImage RenderGrey(const ModuleMatrix& modules, const RenderOptions& options, RenderedSymbol& geometry);

// RenderGrey, then blur and noise as the options ask, then packing.
RenderedSymbol RenderSymbol(const ModuleMatrix& modules, const RenderOptions& options = {});

}  // namespace dmtest
