#include <climits>

#include "../interface/CcDMRead.h"
#include "../interface/StatusCodes.h"

// Horizontal scan lines over the region in coarse-to-fine order: the first
// halves the region, each further level adds the lines halfway between those
// already scanned, until the lines come closer than half a minimum module.
int CcDMRead::ScanRoi()
{
    if (!Image || !Code)
        return -1;
    const CRect region = Image->GetRoi();
    Roi.left = region.left;
    Roi.top = region.top;
    Roi.right = region.right;
    Roi.bottom = region.bottom;
    // 64-bit: an unchecked region may span nearly the whole int range.
    const long long height = static_cast<long long>(region.bottom) - region.top;
    const long long width = static_cast<long long>(region.right) - region.left;
    const int minModule = Code->MinModuleSize;
    if (height < 10LL * minModule || width < 10LL * minModule) {
        Code->Error = dm::kRoiTooSmall;
        return dm::kRoiTooSmall;
    }

    for (CEdgeTracker* tracker : {&ScanLeft, &ScanRight}) {
        tracker->Image = Image;
        tracker->Mode = 0;
        tracker->HalfWindow = Code->EdgeWindow;
        tracker->StopAt = 1;
        tracker->Records = ScanRecords;
        tracker->Capacity = 5;
    }

    int result = dm::kNoCodeFound;
    const long long spacing = minModule / 2;
    // Lines closer than one pixel would repeat rows; with a valid minimum
    // module size the spacing test stops the levels before that.
    for (long long d = 2; d <= height && height / d >= spacing; d *= 2) {
        for (long long k = 1; k < d; k += 2) {
            if (CheckTimeout())
                return dm::kTimedOut;
            const int y = region.top + static_cast<int>(k * height / d);
            if (ScanLine(y, result))
                return result;
        }
    }
    return result;
}

bool CcDMRead::ScanLine(int y, int& result)
{
    const CRect region = Image->GetRoi();
    ScanLeft.StartX = region.left;
    ScanLeft.StartY = y;
    ScanLeft.EndX = region.right - 1;
    ScanLeft.EndY = y;
    ScanRight.StartX = region.right - 1;
    ScanRight.StartY = y;
    ScanRight.EndX = region.left;
    ScanRight.EndY = y;

    // One edge from the left, one from the right, until they meet. The right
    // tracker's edge is turned round so that every probe of the finder sees
    // edges from left to right.
    bool found;
    do {
        found = false;
        for (CEdgeTracker* tracker : {&ScanLeft, &ScanRight}) {
            tracker->Threshold = Code->Contrast;
            if (tracker->Scan(0) <= 0)
                continue;
            int ex = 0;
            int ey = 0;
            if (tracker->GetEdgePoint(0, ex, ey) != 0)
                continue;
            found = true;
            Code->RaiseProgress(dm::kInitialEdgeFound);
            if (CheckTimeout()) {
                result = dm::kTimedOut;
                return true;
            }
            if (Code->EdgeAdapt != 0) {
                const long long adapted = static_cast<long long>(Code->EdgeAdapt) * ScanRecords[0].Strength / 100;
                tracker->Threshold = adapted > INT_MAX ? INT_MAX : adapted < INT_MIN ? INT_MIN : static_cast<int>(adapted);
            }
            if (tracker == &ScanRight)
                ScanRecords[0].Direction = -ScanRecords[0].Direction;
            result = TraceVerticalEdge(*tracker);
            if (result == dm::kNoErrors)
                return true;
            tracker->StartX = ex;
        }
    } while (found && ScanLeft.StartX < ScanRight.StartX);
    return false;
}
