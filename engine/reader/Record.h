// The driver's hands on a CcDMCode: the settings a read takes from it, and
// the only way a result gets into it. Nothing else in the engine writes the
// record.
#pragma once

#include "../common/ReadStatus.h"
#include "../interface/CcDMCode.h"
#include "../interface/StatusCodes.h"
#include "../location/Candidate.h"
#include "../sampling/Sampler.h"

namespace dm::reader {

// The documented code of an internal status (NoContrast has none: 0).
int StatusCode(ReadStatus status);

class Record {
public:
    explicit Record(CcDMCode& code) : code(code) {}

    // ---- settings ----
    location::FinderSettings FinderSettings() const;
    sampling::SamplerSettings SamplerSettings() const;
    bool AutoSize() const { return code.AutoSize != 0; }
    bool Correcting() const { return code.ErrorCorrectionFlag != 0; }
    int Effort() const { return code.Effort; }
    bool Strict() const { return code.Strict != 0; }
    int Timeout() const { return code.Timeout; }
    bool HasTextBuffer() const { return code.Text != nullptr; }

    // ---- results, as a read leaves them ----
    int Error() const { return code.Error; }
    void SetError(ReadStatus status) { code.Error = StatusCode(status); }
    void RaiseProgress(int progress) { code.RaiseProgress(progress); }
    void StartProgress() { code.Progress = dm::kNoEdgesFound; }
    int Progress() const { return code.Progress; }
    // Back to a progress read earlier: a stage whose work is thrown away.
    void RestoreProgress(int progress) { code.Progress = progress; }
    const CPoint (&Corners() const)[4] { return code.Corners; }
    void SetCorners(const CPoint (&corners)[4]);
    void SetPolarity(int polarity) { code.Polarity = polarity; }
    CSize Size() const { return code.Size; }
    void SetSize(CSize size) { code.Size = size; }
    CSize ModuleSize() const { return code.ModuleSize; }
    void SetModuleSize(CSize size) { code.ModuleSize = size; }
    void SetErrorCount(int count) { code.ErrorCount = count; }
    int& Fnc1() { return code.FNC1; }
    char* Text() { return code.Text; }
    static constexpr int kTextCapacity = CcDMCode::kTextBufferSize;
    void SetTextLength(int length) { code.TextLen = length; }
    void SetExecTime(double seconds) { code.ExecTime = seconds; }
    // Structured-append bookkeeping of a decoded symbol: 1 accepted, or 0
    // with the record's error set when the set refuses it.
    int AddSetMember(int position, int total) { return code.AddSAInfo(position, total); }
    int CheckFileId(int fileId) { return code.CheckCodeFileID(fileId); }
    bool AddToSet(int position, int total, int fileId)
    {
        return AddSetMember(position, total) && CheckFileId(fileId);
    }
    bool SetComplete() const { return code.IsSASetComplete() != 0; }

    // Copies every parameter and result of `from` into `to`, the text
    // included: a record of its own for each symbol of ReadAll.
    static void Copy(const CcDMCode& from, CcDMCode& to);

private:
    CcDMCode& code;
};

}  // namespace dm::reader
