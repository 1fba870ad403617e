#include "CorrectionMargin.h"

#include <cmath>

#include "SymbolTable.h"

namespace dm {

double CorrectionMarginDigits(int index, const unsigned char* raw, const unsigned char* corrected)
{
    if (index < 0 || index >= kTableSizeCount || !raw || !corrected)
        return 0.0;
    const SymbolAttributes& a = kSymbolTable[index];
    double digits = 0.0;
    for (int b = 0; b < a.blocks; ++b) {
        const int n = BlockLength(index, b);
        int changed = 0;
        for (int i = 0; i < n; ++i) {
            const int at = b + i * a.blocks;
            changed += raw[at] != corrected[at];
        }
        // sum of C(n, i) 255^i for i <= changed, in doubles: at most
        // 255^34 x 2^255, well inside their range.
        double term = 1.0, sum = 1.0;
        for (int i = 1; i <= changed; ++i) {
            term *= 255.0 * (n - i + 1) / i;
            sum += term;
        }
        digits += a.eccPerBlock * std::log10(256.0) - std::log10(sum);
    }
    return digits;
}

}  // namespace dm
