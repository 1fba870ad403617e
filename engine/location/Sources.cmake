target_sources(dmengine PRIVATE
    location/ClipToRoi.cpp
    location/FindOtherEdges.cpp
    location/IntersectLines.cpp
    location/ScanRoi.cpp
    location/TraceSide.cpp
    location/TraceVerticalEdge.cpp)
