// Reaches the sampling steps of the read driver from the tests.
#pragma once

#include "interface/CcDMRead.h"

// Gives tests direct access to the read driver's fields and steps (CcDMRead) and to the fields of
// its code record (CcDMCode) through static functions that take the object as an argument. Attach
// must come first: it points the driver at an image and a record and resets the deadline, and Code
// then returns that record. Prepare, SampleModules, SampleModule and the binarisations run the
// driver's own methods on its state. The grid and size accessors read the driver's fields
// directly, and the grids come back as references that tests may fill.
struct SamplingTestAccess {
    static void Attach(CcDMRead& r, CDib* image, CcDMCode* code)
    {
        r.Image = image;
        r.Code = code;
        // Every Attach resets the deadline to 0, so any deadline a test wants must be set with
        // SetDeadline after Attach.
        r.Deadline = 0;
    }
    static void SetDeadline(CcDMRead& r, long long deadline) { r.Deadline = deadline; }
    // Dereferences the pointer stored by Attach, so it is only usable once Attach has run.
    static CcDMCode& Code(CcDMRead& r) { return *r.Code; }
    static void SetCorners(CcDMCode& c, const CPoint (&corners)[4])
    {
        for (int i = 0; i < 4; ++i)
            c.Corners[i] = corners[i];
    }
    static void SetPolarity(CcDMCode& c, int polarity) { c.Polarity = polarity; }
    static void SetProgress(CcDMCode& c, int progress) { c.Progress = progress; }
    static int MeasureModulePitch(CcDMRead& r) { return r.MeasureModulePitch(); }

    // Sizes the grids for a table row as the driver does before sampling.
    static void Prepare(CcDMRead& r, int index) { r.PrepareCandidate(index); }
    // The tests call Prepare first so the sample grids and MapRows/MapCols match the chosen table
    // row.
    static void SampleModules(CcDMRead& r) { r.SampleModules(); }
    static int SampleModule(CcDMRead& r, const CPoint (&cell)[4], int& lo, int& mid, int& hi)
    {
        return r.SampleModule(cell, lo, mid, hi);
    }
    static int BinariseGlobal(CcDMRead& r, const C2DArray& s) { return r.BinariseGlobal(s); }
    static int BinariseAdaptive(CcDMRead& r, const C2DArray& s) { return r.BinariseAdaptive(s); }
    static int SampleAndDecode(CcDMRead& r) { return r.SampleAndDecode(); }
    static int Attempts(const CcDMRead& r) { return r.BinarisationAttempts; }
    static int RememberedFailures(const CcDMRead& r) { return r.FailedCandidateCount; }
    static void SetErrorCount(CcDMCode& c, int v) { c.ErrorCount = v; }
    static void SetError(CcDMCode& c, int v) { c.Error = v; }
    static void SetModuleSize(CcDMCode& c, CSize v) { c.ModuleSize = v; }

    // References, so a test can prefill a grid before a pass and then see which cells the pass
    // overwrote.
    static C2DArray& Modules(CcDMRead& r) { return r.Modules; }
    static C2DArray& SampleMin(CcDMRead& r) { return r.SampleMin; }
    static C2DArray& SampleMedian(CcDMRead& r) { return r.SampleMedian; }
    static C2DArray& SampleMax(CcDMRead& r) { return r.SampleMax; }
    static int MapRows(const CcDMRead& r) { return r.MapRows; }
    static int MapCols(const CcDMRead& r) { return r.MapCols; }
    static int RegionRows(const CcDMRead& r) { return r.RegionRows; }
    static int RegionCols(const CcDMRead& r) { return r.RegionCols; }
    static int CodewordBufSize(const CcDMRead& r) { return r.CodewordBufSize; }
    static int DataCodewords(const CcDMRead& r) { return r.DataCodewords; }
    // Borrowed pointer into the driver's buffer; it is only valid while the driver keeps that
    // buffer.
    static const unsigned char* Codewords(const CcDMRead& r) { return r.Codewords.get(); }
};
