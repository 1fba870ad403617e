/*
 * Holds one reader's settings and the record of its last result. Construction runs Initialise,
 * which restores default settings and allocates the text buffer once. Structured-append state
 * (received positions as a bit mask, the total and the file id) is kept until ResetSAInfo clears
 * it, while AddSAInfo and CheckCodeFileID check each new symbol against what earlier ones set.
 */
#include "../interface/CcDMCode.h"

#include <cmath>
#include <new>

#include "../decoding/SymbolTable.h"
#include "../interface/StatusCodes.h"

CcDMCode::CcDMCode()
{
    Initialise(1);
}

CcDMCode::~CcDMCode()
{
    delete[] Text;
}

void CcDMCode::Initialise(int reset)
{
    Straight = dm::kDefaultStraight;
    ErrorCorrectionFlag = 1;
    Error = 0;
    Size = {0, 0};
    ErrorCount = 0;
    Timeout = dm::kDefaultTimeout;
    ExecTime = 0.0;
    MinModuleSize = dm::kDefaultMinModuleSize;
    MaxModuleSize = dm::kDefaultMaxModuleSize;
    TrackStep = 3;
    EdgeWindow = 3;
    Contrast = dm::kDefaultContrast;
    EdgeAdapt = dm::kDefaultEdgeAdapt;
    TrackSettle = 3;
    ProbeReach = 6;
    MaxSlope = 150;
    MaxDeviation = 6;
    MaxGap = 4;
    MaxPitchRatio = 200;
    Polarity = 0;
    TextLen = 0;
    Effort = 0;
    Strict = 0;
    // Only a reset clears the structured-append record, so Initialise(0) restores the settings but
    // keeps the symbols of a set collected so far.
    if (reset)
        ResetSAInfo();
    // The buffer is allocated on the first call and reused afterwards; a failed allocation leaves
    // Text null, records kOutOfMemory and skips clearing it.
    if (!Text) {
        Text = new (std::nothrow) char[kTextBufferSize]();
        if (!Text) {
            Error = dm::kOutOfMemory;
            return;
        }
    }
    Text[0] = 0;
}

void CcDMCode::SetStraight(int v) { Straight = v; }
int CcDMCode::GetStraight() const { return Straight; }
void CcDMCode::SetErrorCorrectionFlag(int v) { ErrorCorrectionFlag = v; }
int CcDMCode::GetErrorCorrectionFlag() const { return ErrorCorrectionFlag; }
void CcDMCode::SetTimeout(int ms) { Timeout = ms; }
int CcDMCode::GetTimeout() const { return Timeout; }

int CcDMCode::SetContrast(int v)
{
    // Out-of-range values are refused with 0 and leave the contrast unchanged.
    if (v < dm::kContrastMin || v > dm::kContrastMax)
        return 0;
    Contrast = v;
    return 1;
}

int CcDMCode::GetContrast() const { return Contrast; }
void CcDMCode::SetEdgeAdapt(int v) { EdgeAdapt = v; }
int CcDMCode::GetEdgeAdapt() const { return EdgeAdapt; }
void CcDMCode::SetMaxGap(int v) { MaxGap = v; }
int CcDMCode::GetMaxGap() const { return MaxGap; }

int CcDMCode::SetMinModuleSize(int v)
{
    if (v < dm::kMinModuleSizeMin || v > dm::kMinModuleSizeMax)
        return 0;
    MinModuleSize = v;
    // Tracking parameters follow the module size: for v = 8, TrackStep and EdgeWindow become 4
    // while ProbeReach, MaxDeviation and MaxGap become 8, overriding any earlier SetMaxGap.
    TrackStep = v / 2;
    EdgeWindow = v / 2;
    ProbeReach = v;
    MaxDeviation = v;
    MaxGap = v;
    TrackSettle = 3;
    return 1;
}

int CcDMCode::GetMinModuleSize() const { return MinModuleSize; }

// Any table size, the rectangular extension sizes included: a caller asks
// for one of those by setting it here.
int CcDMCode::SetSize(int rows, int columns)
{
    if (dm::FindSymbolSize(rows, columns) < 0)
        return 0;
    // Stored as width then height, columns in cx and rows in cy, which the CSize overload reverses
    // back.
    Size = {columns, rows};
    AutoSize = 0;
    return 1;
}

int CcDMCode::SetSize(CSize size)
{
    return SetSize(size.cy, size.cx);
}

void CcDMCode::SetAutoSize()
{
    Size = {0, 0};
    AutoSize = 1;
}

CSize CcDMCode::GetSize() const { return Size; }
int CcDMCode::GetError() const { return Error; }
int CcDMCode::GetProgress() const { return Progress; }

std::string CcDMCode::ReportError() const
{
    return dm::ReportText(Error, Progress);
}

const char* CcDMCode::GetText() const { return Text; }
int CcDMCode::GetTextLen() const { return TextLen; }
int CcDMCode::GetFNC1() const { return FNC1; }
int CcDMCode::GetErrorCount() const { return ErrorCount; }
double CcDMCode::GetExecTime() const { return ExecTime; }
CSize CcDMCode::GetModuleSize() const { return ModuleSize; }

void CcDMCode::GetCorners(CPoint* corners) const
{
    for (int i = 0; i < 4; ++i)
        corners[i] = Corners[i];
}

void CcDMCode::GetCorners(POINT* corners) const
{
    // This form starts at the L's vertex.
    for (int i = 0; i < 4; ++i)
        corners[i] = {Corners[(i + 1) % 4].x, Corners[(i + 1) % 4].y};
}

CPoint CcDMCode::GetCentre() const
{
    // 64-bit sums: corners far outside the image must not overflow.
    long long sx = 0;
    long long sy = 0;
    for (const CPoint& c : Corners) {
        sx += c.x;
        sy += c.y;
    }
    return {static_cast<int>(sx / 4), static_cast<int>(sy / 4)};
}

double CcDMCode::GetAngle() const
{
    const double pi = 2.0 * std::asin(1.0);
    const double dx = static_cast<double>(Corners[2].x) - Corners[1].x;
    const double dy = static_cast<double>(Corners[2].y) - Corners[1].y;
    // Direction from corner 1 to corner 2; both atan2 forms give the same angle modulo 2 pi. For
    // dx 0, dy -5: pi/2 - atan2(0, -5) = -pi/2, lifted below to 3 pi/2.
    double a = std::fabs(dx) <= std::fabs(dy) ? pi / 2 - std::atan2(dx, dy) : std::atan2(dy, dx);
    if (a > 2 * pi)
        a -= 2 * pi;
    if (a < 0)
        a += 2 * pi;
    // atan2 of a tiny negative can round up to exactly 2 pi; keep the range half open.
    if (a >= 2 * pi)
        a -= 2 * pi;
    return a;
}

int CcDMCode::GetCodeFileID() const { return CodeFileID; }

int CcDMCode::GetSAInfo(int* position, int* total) const
{
    if (SATotal == 0)
        return 0;
    if (position)
        *position = SAPosition;
    if (total)
        *total = SATotal;
    // Counts received positions among the 16 bits: with positions 1 and 3 in, SAReceived is 5 and
    // this returns 2.
    int received = 0;
    for (int bit = 0; bit < 16; ++bit)
        received += (SAReceived >> bit) & 1;
    return received;
}

int CcDMCode::IsSASetComplete() const
{
    // Complete when the mask holds exactly the low SATotal bits: for a total of 3, positions 1, 2
    // and 3 make 7.
    return SAReceived == (1 << SATotal) - 1 ? 1 : 0;
}

void CcDMCode::ResetSAInfo()
{
    SAReceived = 0;
    CodeFileID = 0;
    SATotal = 0;
    SAPosition = 0;
    FNC1 = -1;
}

int CcDMCode::AddSAInfo(int position, int total)
{
    if (position < 1 || position > 16 || total < 1 || total > 16 || position > total) {
        Error = dm::kInvalidSAData;
        return 0;
    }
    // The duplicate test runs before the totals are compared, so a repeated position reports
    // kDuplicateSA even when its total differs.
    if (SAReceived & (1 << (position - 1))) {
        Error = dm::kDuplicateSA;
        return 0;
    }
    if (SATotal != 0 && SATotal != total) {
        Error = dm::kSASizeMismatch;
        return 0;
    }
    SATotal = total;
    SAPosition = position;
    SAReceived |= 1 << (position - 1);
    return 1;
}

int CcDMCode::CheckCodeFileID(int fileId)
{
    // A stored id of 0 means none yet, so the first symbol's id is adopted and later ones must
    // equal it.
    if (CodeFileID != 0 && CodeFileID != fileId) {
        Error = dm::kSAFileIdMismatch;
        return 0;
    }
    CodeFileID = fileId;
    return 1;
}

void CcDMCode::SetEffort(int level) { Effort = level < 0 ? 0 : level; }
int CcDMCode::GetEffort() const { return Effort; }
void CcDMCode::SetStrict(int on) { Strict = on ? 1 : 0; }
int CcDMCode::GetStrict() const { return Strict; }
