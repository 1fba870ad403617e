// The sampling steps of a read, run on one candidate the way the driver
// runs them, with the record of the read beside them.
#pragma once

#include "DMReader.h"
#include "decoding/SymbolTable.h"
#include "reader/ReadState.h"
#include "reader/Record.h"
#include "sampling/Sampler.h"

namespace dmtest {

// A read in progress on one candidate: the driver's state, the candidate
// (corners, polarity) and the record it writes.
class SamplingDriver {
public:
    void Attach(CDib* image, CcDMCode* code)
    {
        view = image;
        record = code;
        limit = dm::TimeLimit();
        state.Begin(*view, *record, limit);
    }
    void SetDeadline(long long end)
    {
        limit = dm::TimeLimit::EndingAt(end);
        state.LimitTo(limit);
    }
    void SetCorners(const CPoint (&corners)[4])
    {
        for (int i = 0; i < 4; ++i)
            candidate.Corners[i] = corners[i];
    }
    void SetPolarity(int polarity) { candidate.Polarity = polarity; }
    // Record fields as a read would have set them before.
    void SetProgress(int progress) { dm::reader::Record(*record).RaiseProgress(progress); }
    void SetError(dm::ReadStatus error) { dm::reader::Record(*record).SetError(error); }
    void SetErrorCount(int count) { dm::reader::Record(*record).SetErrorCount(count); }
    void SetModuleSize(CSize size) { dm::reader::Record(*record).SetModuleSize(size); }

    // The classic attempt with its candidate memory and the decoding, as
    // the driver runs it for each candidate: the status code.
    int SampleAndDecode() { return dm::reader::StatusCode(state.ReadCandidate(candidate)); }
    // The pitch step alone, its outcome written to the record.
    int MeasureModulePitch()
    {
        state.Begin(*view, *record, limit);
        dm::reader::AttemptOutcome outcome;
        const dm::ReadStatus status = state.MeasurePitch(candidate, outcome);
        state.Apply(outcome);
        return dm::reader::StatusCode(status);
    }
    // Sizes the grids for a table row, as the driver does before sampling.
    void Prepare(int index) { state.PrepareShape(index); }
    // The sampling pass; a pass cut short by the time limit leaves 138 in
    // the record, as the driver does.
    bool SampleModules()
    {
        const bool done = dm::sampling::SampleModules(*view, candidate.Corners, state.Shape().Layout,
                                                      record->GetMinModuleSize(), limit, state.Samples());
        if (!done)
            SetError(dm::ReadStatus::TimedOut);
        return done;
    }
    int SampleModule(const CPoint (&cell)[4], int& lo, int& mid, int& hi)
    {
        return dm::sampling::SampleModule(*view, cell, record->GetMinModuleSize(), lo, mid, hi);
    }
    int BinariseGlobal(const C2DArray& source)
    {
        return dm::sampling::BinariseGlobal(source, candidate.Polarity, state.Modules());
    }
    int BinariseAdaptive(const C2DArray& source)
    {
        return dm::sampling::BinariseAdaptive(source, candidate.Polarity, adaptive, state.Modules());
    }
    int Read(CDib* image, CcDMCode* code) { return state.Read(*image, *code); }

    int Attempts() const { return state.LastAttempt().Binarisations; }
    int RememberedFailures() const { return state.RememberedFailures(); }
    C2DArray& Modules() { return state.Modules(); }
    C2DArray& SampleMin() { return state.Samples().Min; }
    C2DArray& SampleMedian() { return state.Samples().Median; }
    C2DArray& SampleMax() { return state.Samples().Max; }
    int MapRows() const { return state.Shape().Layout.MappingRows(); }
    int MapCols() const { return state.Shape().Layout.MappingColumns(); }
    int RegionRows() const { return state.Shape().Layout.RegionRows; }
    int RegionCols() const { return state.Shape().Layout.RegionColumns; }
    int CodewordBufSize() const { return state.Shape().Codewords; }
    int DataCodewords() const { return state.Shape().DataCodewords; }
    const unsigned char* Codewords() const { return state.Codewords().data(); }

private:
    dm::reader::ReadState state;
    dm::location::Candidate candidate;
    dm::sampling::AdaptiveWorkspace adaptive;
    dm::TimeLimit limit;
    CDib* view = nullptr;
    CcDMCode* record = nullptr;
};

}  // namespace dmtest
