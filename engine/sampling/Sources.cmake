target_sources(dmengine PRIVATE
    sampling/AccumulateSpacings.cpp
    sampling/BinariseAdaptive.cpp
    sampling/BinariseGlobal.cpp
    sampling/C2DArray.cpp
    sampling/FailedCandidates.cpp
    sampling/InterpolateExtremes.cpp
    sampling/MatchSymbolSize.cpp
    sampling/MeasureModulePitch.cpp
    sampling/MeasureSidePitch.cpp
    sampling/PrepareCandidate.cpp
    sampling/SampleAndDecode.cpp
    sampling/SampleModule.cpp
    sampling/SampleModules.cpp)
