// The read driver: finds one Data Matrix symbol in an image view and decodes
// it into a CcDMCode record. The object is also the working store of every
// step of the read chain; those steps are private and live in the folders of
// their subsystems (decoding/, edges/, location/, sampling/).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "../edges/CEdgeTracker.h"
#include "../edges/EdgeRecord.h"
#include "../location/LocationTypes.h"
#include "../sampling/C2DArray.h"
#include "../sampling/ProjectiveMap.h"
#include "CDib.h"
#include "CcDMCode.h"

// Test seams, one per subsystem; defined only in the tests.
struct DMReadTestAccess;
struct DecodingTestAccess;
struct EdgesTestAccess;
struct LocationTestAccess;
struct SamplingTestAccess;

class CcDMRead {
public:
    CcDMRead();
    ~CcDMRead();
    CcDMRead(const CcDMRead&) = delete;
    CcDMRead& operator=(const CcDMRead&) = delete;

    int Read(CDib* image, CcDMCode* code);                            // flags 1, 2, 4, 16

private:
    friend struct DMReadTestAccess;
    friend struct DecodingTestAccess;
    friend struct EdgesTestAccess;
    friend struct LocationTestAccess;
    friend struct SamplingTestAccess;

    // ---- driver services (interface/) ----
    int CheckTimeout();
    int ReadPixel(int x, int y) const { return Image->ReadPixel(x, y); }
    void ProbeVectors(double slope, int& ax, int& ay, int& px, int& py) const;

    // ---- decoding (decoding/) ----
    // Reads the codewords of Modules in placement order into Codewords and
    // corrects them: 130, or 132 when correction is on and fails, or 134 when
    // the module matrix or codeword buffer does not fit Code->Size.
    int ReadCodewords();
    void PlaceCodewords();
    void PlaceModule(int row, int col, int mask);
    void PlaceUtah(int row, int col);
    void PlaceCorner1();
    void PlaceCorner2();
    void PlaceCorner3();
    void PlaceCorner4();
    void AppendCodeword();

    // Turns data codewords into text (130) or rejects them (133). `text`
    // holds `capacity` bytes; nothing is written past them.
    int DecodeData(const unsigned char* codewords, char* text, int count, int& outLength,
                   int capacity = CcDMCode::kTextBufferSize);
    struct TextSink;  // bounded writer into the text buffer
    bool DecodeAscii(const unsigned char* codewords, int count, int& i, TextSink& out);
    void DecodeFnc1(int i, TextSink& out);
    bool DecodeStructuredAppend(const unsigned char* codewords, int count, int& i);
    bool DecodeEci(const unsigned char* codewords, int count, int& i, TextSink& out);
    bool DecodeC40Text(const unsigned char* codewords, int count, int& i, TextSink& out);
    void DecodeC40TextValue(int value, TextSink& out);
    bool DecodeX12(const unsigned char* codewords, int count, int& i, TextSink& out);
    bool DecodeEdifact(const unsigned char* codewords, int count, int& i, TextSink& out);
    bool DecodeBase256(const unsigned char* codewords, int count, int& i, TextSink& out);

    // ---- edges (edges/) ----

    // ---- location (location/) ----
    int ScanRoi();
    // Works one scan line from both ends; true when the search is over
    // (decoded or timed out), with its status in result.
    bool ScanLine(int y, int& result);
    int TraceVerticalEdge(const CEdgeTracker& found);
    int FindOtherEdges(const CEdgeTracker& edgeProbe, double intercept, double slope);
    int TraceSide(int x0, int y0, int dx, int dy, int hx, int hy, int qx, int qy, const CEdgeTracker& probeTemplate,
                  int step, int minLength, int maxGap, int maxDeviation, int minCoverage, FittedSide& side);
    int ClipToRoi(int x, int y, int dx, int dy, int& ox, int& oy) const;
    int IntersectLines(const FittedLine& line1, const FittedLine& line2, CPoint& point) const;

    // ---- sampling (sampling/) ----
    // Turns the four corners in Code into a decoded symbol or a status.
    int SampleAndDecode();
    int SampleAndDecodeCandidate();
    // The finder often hands over the same quadrilateral again within a
    // read; a candidate that failed is answered from memory.
    bool ReplayFailedCandidate(int& status);
    void RememberFailedCandidate(int status);
    static constexpr int kCandidateSettings = 9;
    void CandidateSettings(int (&settings)[kCandidateSettings]) const;
    // Pitch along both timing sides into Code->ModuleSize: 130, 142, 138 or 131.
    int MeasureModulePitch();
    int MeasureTimingSide(CPoint base, CPoint vertex, CPoint timingEnd);
    int MeasureSidePitch(CPoint base, const int* armX, const int* armY, int armCount, const int* sideX,
                         const int* sideY, int* profile, int minModuleSize, int count);
    // Prepares grids and codeword buffer for table row `index`; throws std::bad_alloc.
    void PrepareCandidate(int index);
    // Fills SampleMin/Median/Max from the module cells; stops at the time limit.
    void SampleModules();
    // Samples one module cell (Q0 upper-left, Q1 lower-left, Q2 lower-right,
    // Q3 upper-right) and answers the median of its samples.
    int SampleModule(const CPoint (&cell)[4], int& minimum, int& median, int& maximum) const;
    int BinariseGlobal(const C2DArray& source);
    int BinariseAdaptive(const C2DArray& source);

    // ---- sampling fallback (sampling/), only with CcDMCode effort >= 1 ----
    // A second, more patient sampling of a located candidate that the
    // regular chain rejected (`status`): refined corners, measured module
    // positions, a perspective grid and every plausible size. Answers 130
    // with the result in Code, or `status` with Code as the chain left it.
    int ResampleCandidate(int status);
    int ResampleSizes(PointD (&quad)[4], int status);
    int DecodeResampled(int index, const PointD (&quad)[4]);
    bool CorrectionMarginHolds(int index);
    // Grey level at a point of the image plane, interpolated between the four
    // nearest pixel centres; -1 when none of them is inside the region.
    double ReadBilinear(double x, double y) const;
    // Moves the solid sides onto their strongest edges and the corners with them.
    void RefineSolidCorners(PointD (&quad)[4], double reach) const;
    bool SnapSolidSide(PointD from, PointD to, PointD inward, double reach, PointD& point, PointD& direction) const;
    // How clearly the two timing sides alternate on the grid of `map`, as the
    // separation of on and off module levels over their spread.
    double TimingContrast(const ProjectiveMap& map, int rows, int columns, double* on = nullptr,
                          double* off = nullptr) const;
    // Moves corners 3, 0 and 2 to where the timing sides alternate best.
    double FitTimingCorners(PointD (&quad)[4], int rows, int columns) const;
    // Centres of the columns (along the timing row) and rows (along the
    // timing column) in module units, from the transitions of the timing
    // patterns; the even grid where a transition is not clear.
    void MeasureTimingBoundaries(const ProjectiveMap& map, int rows, int columns, double on, double off,
                                 std::vector<double>& columnCentres, std::vector<double>& rowCentres) const;
    // Fills SampleMin/Median/Max from module centres mapped through `map`.
    void SampleThroughMap(const ProjectiveMap& map, const std::vector<double>& columnCentres,
                          const std::vector<double>& rowCentres, double pitch);

    // ---- fields: driver ----
    C2DArray Modules;
    C2DArray SampleMin;
    C2DArray SampleMedian;
    C2DArray SampleMax;
    int MapCols = 0;
    int MapRows = 0;
    int RegionCols = 0;
    int RegionRows = 0;
    int CodewordAcc = 0;
    int CodewordCount = 0;
    std::unique_ptr<unsigned char[]> Codewords;
    int CodewordBufSize = 0;
    int DataCodewords = 0;
    std::int64_t StartCount = 0;
    std::int64_t Deadline = 0;
    std::int64_t Frequency = 1;
    CDib* Image = nullptr;
    CcDMCode* Code = nullptr;
    struct { int left, bottom, right, top; } Roi = {0, 0, 0, 0};
    int SAPosition = 0;
    int SATotal = 0;
    int SAFileID = 0;

    // ---- fields: data decoder ----
    int EncodationMode = 0;
    int MacroFlag = 0;
    int SAFlag = 0;
    int Shift = 0;
    int UpperShift = 0;
    int DecodeError = 0;

    // ---- fields: edges ----

    // ---- fields: location ----
    // Working trackers and point arrays of the finder. They live in the
    // driver so that their storage is reused from candidate to candidate.
    CEdgeTracker ScanLeft;
    CEdgeTracker ScanRight;
    EdgeRecord ScanRecords[5];
    CEdgeTracker EdgeProbe;
    EdgeRecord EdgeProbeRecords[10];
    CEdgeTracker SideTemplate;
    EdgeRecord SideRecords[10];
    CEdgeTracker SearchProbe;
    CEdgeTracker FollowProbe;
    std::vector<int> EdgeX;
    std::vector<int> EdgeY;
    std::vector<int> PathX;
    std::vector<int> PathY;
    std::vector<int> SideX;
    std::vector<int> SideY;
    // When set, every candidate handed to sampling is appended here (tests).
    std::vector<LocatedCandidate>* CandidateLog = nullptr;

    // ---- fields: sampling ----
    // Work grids of the adaptive binarisation, kept so that repeated
    // candidates reuse their storage.
    C2DArray AdaptiveMin;
    C2DArray AdaptiveMax;
    C2DArray AdaptiveRange;
    int CodewordCapacity = 0;    // bytes allocated behind Codewords
    int BinarisationAttempts = 0; // binarisations tried on the last candidate
    // Failed candidates of the current read: what they were given and what
    // they left in the record. Cleared by Read.
    struct FailedCandidate {
        CPoint corners[4];
        int polarity;
        int settings[kCandidateSettings];
        int status;
        int error;
        int errorCount;
        int progress;
        int attempts;
        CSize moduleSize;
        CSize size;
    };
    static constexpr int kFailedCandidateMemory = 16;
    FailedCandidate FailedCandidates[kFailedCandidateMemory] = {};
    int FailedCandidateCount = 0;
    int FailedCandidateNext = 0;     // slot to overwrite when memory is full
    // Pitch measurement: line rasters, timing profile, edge lists and the
    // spacing histogram, grown on demand and reused.
    std::vector<int> PitchArmX;
    std::vector<int> PitchArmY;
    std::vector<int> PitchSideX;
    std::vector<int> PitchSideY;
    std::vector<int> PitchProfile;
    std::vector<int> PitchHistogram;
    std::vector<EdgeRecord> PitchEdges[2];
    // Fallback: measured module centres and the corrected codewords kept
    // while the margin of a correction is judged.
    std::vector<double> ResampleColumns;
    std::vector<double> ResampleRows;
    std::vector<unsigned char> CorrectedCopy;
    // Candidates already resampled in the read that started at ResampledStamp.
    std::vector<LocatedCandidate> Resampled;
    std::int64_t ResampledStamp = -1;
};
