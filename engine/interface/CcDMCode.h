// The reader's parameter-and-result record: the caller sets parameters in it,
// a read leaves its outcome in it, and it carries a structured-append set
// across reads.
#pragma once

#include <string>

#include "DMTypes.h"
#include "ReaderDefaults.h"

namespace dm::reader {
class Record;
}

class CcDMCode {
public:
    static constexpr int kTextBufferSize = 5553;

    CcDMCode();
    virtual ~CcDMCode();
    CcDMCode(const CcDMCode&) = delete;
    CcDMCode& operator=(const CcDMCode&) = delete;

    void Initialise(int reset);

    void SetStraight(int v);            int GetStraight() const;
    void SetErrorCorrectionFlag(int v); int GetErrorCorrectionFlag() const;
    void SetTimeout(int ms);            int GetTimeout() const;
    int  SetContrast(int v);            int GetContrast() const;      // 1 accepted, 0 rejected
    void SetEdgeAdapt(int v);           int GetEdgeAdapt() const;
    void SetMaxGap(int v);              int GetMaxGap() const;
    int  SetMinModuleSize(int v);       int GetMinModuleSize() const; // 1 accepted, 0 rejected
    int  SetSize(int rows, int columns);                              // 1 accepted, 0 rejected
    int  SetSize(CSize size);                                         // rows = cy, columns = cx
    void SetAutoSize();
    CSize GetSize() const;                                            // cx = columns, cy = rows

    int GetError() const;
    int GetProgress() const;
    std::string ReportError() const;                                  // "%s [%s]"
    const char* GetText() const;                                      // may hold zero bytes
    int GetTextLen() const;
    int GetFNC1() const;
    int GetErrorCount() const;
    double GetExecTime() const;                                       // seconds
    CSize GetModuleSize() const;                                      // thousandths of a pixel
    void GetCorners(CPoint* corners) const;                           // 4 points: 0, 1, 2, 3
    void GetCorners(POINT* corners) const;                            // 4 points: 1, 2, 3, 0
    CPoint GetCentre() const;
    double GetAngle() const;                                          // radians, [0, 2 pi)
    int GetCodeFileID() const;
    int GetSAInfo(int* position, int* total) const;                   // either may be null
    int IsSASetComplete() const;
    void ResetSAInfo();

    // Extra settings beyond the classic record.
    // How hard a read tries. 0 (the default, and after Initialise): the
    // classic read chain alone, with its results unchanged. 1 and above: a
    // candidate that the chain locates (all four corners found) but cannot
    // decode is sampled once more, with refined corners, module positions
    // taken from its timing patterns, a perspective grid and every plausible
    // size; such a read is accepted only with a wide Reed-Solomon margin and
    // valid data, and only with error correction on. It costs time on
    // pictures that hold no readable symbol. Negative levels count as 0.
    void SetEffort(int level);          int GetEffort() const;
    // Strict reads (off by default, and after Initialise; the classic chain
    // is unchanged when off). When on, a read is accepted only when its
    // Reed-Solomon outcome passes the false-read margin (the probability that
    // a random word lands that close to a codeword below 1e-10, the same test
    // the effort-1 fallback uses), error correction on or off; a symbol found
    // inside the area of a larger located candidate is refused; a forced size
    // (SetSize) is accepted only when the sampled grid's finder and timing
    // patterns fit that size. A refused read ends as a failed read (flags bit
    // 1 clear) with a status that says why (existing status codes only).
    // Effort 2 reads are always strict.
    void SetStrict(int on);             int GetStrict() const;

private:
    // The read driver's access: it alone writes results into the record.
    friend class dm::reader::Record;

    // Structured-append bookkeeping, driven by CcDMRead::Read.
    int AddSAInfo(int position, int total);
    int CheckCodeFileID(int fileId);

    // Raises the progress code; it never goes back during a read.
    void RaiseProgress(int progress) { if (Progress < progress) Progress = progress; }

    int Straight = dm::kDefaultStraight;
    int ErrorCorrectionFlag = 1;
    int Error = 0;
    CPoint Corners[4] = {};
    CSize Size = {0, 0};          // cx = columns, cy = rows
    int FNC1 = -1;
    int ErrorCount = 0;
    int AutoSize = 0;
    int Progress = 0;
    int Timeout = dm::kDefaultTimeout;
    double ExecTime = 0.0;
    int MinModuleSize = dm::kDefaultMinModuleSize;
    int MaxModuleSize = dm::kDefaultMaxModuleSize;
    int TrackStep = 3;
    int EdgeWindow = 3;
    int Contrast = dm::kDefaultContrast;
    int EdgeAdapt = dm::kDefaultEdgeAdapt;
    int TrackSettle = 3;
    int ProbeReach = 6;
    int MaxSlope = 150;
    int MaxDeviation = 6;
    int MaxGap = 4;
    int MaxPitchRatio = 200;
    int Polarity = 0;
    CSize ModuleSize = {0, 0};
    int SAPosition = 0;
    int SATotal = 0;
    int CodeFileID = 0;
    int SAReceived = 0;
    char* Text = nullptr;         // kTextBufferSize bytes, owned
    int TextLen = 0;
    int Effort = 0;
    int Strict = 0;
};
