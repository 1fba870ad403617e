/*
 * Sums timing-edge spacings, each brought near `estimate`: a spacing is divided by the best k from
 * 2 to 9 while that keeps improving, or merged across further edges if a longer span fits better.
 * Each chosen span adds its value to `sum` and one to `spans`.
 */
#include "AccumulateSpacings.h"

#include "../edges/EdgeRecord.h"

namespace dm::sampling {

namespace {

inline long long Abs(long long v)
{
    return v < 0 ? -v : v;
}

}  // namespace

void AccumulateSpacings(const EdgeRecord* edges, int count, long long estimate, long long& sum, long long& spans)
{
    int i = 0;
    while (i < count - 1) {
        // Scaled by 1000 to match `estimate` in thousandths.
        const long long d0 = (static_cast<long long>(edges[i + 1].Position) - edges[i].Position) * 1000;
        long long best = d0;
        long long err = Abs(d0 - estimate);
        // Missing edges: the spacing covers k periods.
        for (long long k = 2; k <= 9; ++k) {
            // Rounded division; for d0 = 4000 and estimate 2000, k = 2 gives 2000 and k = 3 (1333)
            // stops the search.
            const long long q = (d0 + k / 2) / k;
            if (Abs(q - estimate) >= err)
                break;
            best = q;
            err = Abs(q - estimate);
        }
        // Spurious edges: a longer span from the start edge fits better.
        int start = i;
        for (int j = i + 2; j <= count - 1; ++j) {
            const long long v = (static_cast<long long>(edges[j].Position) - edges[start].Position) * 1000;
            if (Abs(v - estimate) >= err)
                break;
            best = v;
            err = Abs(v - estimate);
            start = j - 1;
        }
        sum += best;
        spans += 1;
        // Resumes at the edge where the chosen span ended.
        i = start + 1;
    }
}

}  // namespace dm::sampling
