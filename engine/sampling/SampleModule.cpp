#include <cmath>

#include "../interface/CcDMRead.h"

namespace {

// Point `eighths`/8 of the way from a to b, rounded to a whole pixel.
inline int Towards(int a, int b, int eighths)
{
    return static_cast<int>(std::floor(a + eighths * (b - a) * 0.125 + 0.5));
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

int CcDMRead::SampleModule(const CPoint (&q)[4], int& minimum, int& median, int& maximum) const
{
    if (Code->MinModuleSize <= 3) {
        // Cells this small leave no room for more than their centre.
        const int v = ReadPixel((q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4);
        minimum = median = maximum = v;
        return v;
    }
    // Two points on each diagonal around the centre, and the centre: a
    // neighbour's edge bleeding into one corner does not decide the module.
    int v0 = ReadPixel(Towards(q[0].x, q[2].x, 3), Towards(q[0].y, q[2].y, 3));
    int v1 = ReadPixel(Towards(q[0].x, q[2].x, 5), Towards(q[0].y, q[2].y, 5));
    int v2 = ReadPixel(Towards(q[1].x, q[3].x, 3), Towards(q[1].y, q[3].y, 3));
    int v3 = ReadPixel(Towards(q[1].x, q[3].x, 5), Towards(q[1].y, q[3].y, 5));
    int v4 = ReadPixel(static_cast<int>(std::floor((q[0].x + q[1].x + q[2].x + q[3].x) * 0.25 + 0.5)),
                       static_cast<int>(std::floor((q[0].y + q[1].y + q[2].y + q[3].y) * 0.25 + 0.5)));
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
