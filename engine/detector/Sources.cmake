target_sources(dmdetector PRIVATE
    detector/Detector.cpp
    detector/FitQuad.cpp
    detector/Geometry.cpp
    detector/MatchSize.cpp
    detector/PreparedImage.cpp
    detector/RefineCorners.cpp
    detector/SampleGrid.cpp
    detector/SizeCatalogue.cpp
    detector/TimingSides.cpp
    detector/TraceBorder.cpp)
