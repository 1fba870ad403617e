#include "Sampler.h"

namespace dm::sampling {

namespace {

// floor(a + eighths/8 x (b - a) + 1/2) in integers: every term is a multiple
// of 1/8, so the shift gives exactly what the rounding in floating point
// would (right shifts of negative values round down).
inline int Towards(int a, int b, int eighths)
{
    return (8 * a + eighths * (b - a) + 4) >> 3;
}

// Exchanges a and b so that a <= b.
inline void Order(int& a, int& b)
{
    if (b < a) {
        const int t = a;
        a = b;
        b = t;
    }
}

}  // namespace

int SampleModule(const CDib& image, const CPoint (&q)[4], int minModuleSize, int& minimum, int& median,
                 int& maximum)
{
    const int sx = q[0].x + q[1].x + q[2].x + q[3].x;
    const int sy = q[0].y + q[1].y + q[2].y + q[3].y;
    if (minModuleSize <= 3) {
        // Cells this small leave no room for more than their centre.
        const int v = image.ReadPixel(sx / 4, sy / 4);
        minimum = median = maximum = v;
        return v;
    }
    // Two points on each diagonal around the centre, and the centre rounded
    // half up: a neighbour's edge bleeding into one corner does not decide
    // the module.
    int v0 = image.ReadPixel(Towards(q[0].x, q[2].x, 3), Towards(q[0].y, q[2].y, 3));
    int v1 = image.ReadPixel(Towards(q[0].x, q[2].x, 5), Towards(q[0].y, q[2].y, 5));
    int v2 = image.ReadPixel(Towards(q[1].x, q[3].x, 3), Towards(q[1].y, q[3].y, 3));
    int v3 = image.ReadPixel(Towards(q[1].x, q[3].x, 5), Towards(q[1].y, q[3].y, 5));
    int v4 = image.ReadPixel((sx + 2) >> 2, (sy + 2) >> 2);
    // Sorting network for five values.
    Order(v0, v1);
    Order(v3, v4);
    Order(v2, v4);
    Order(v2, v3);
    Order(v1, v4);
    Order(v0, v3);
    Order(v0, v2);
    Order(v1, v3);
    Order(v1, v2);
    minimum = v0;
    median = v2;
    maximum = v4;
    return v2;
}

}  // namespace dm::sampling
