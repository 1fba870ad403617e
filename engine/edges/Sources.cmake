target_sources(dmengine PRIVATE
    edges/CEdgeTracker.cpp
    edges/FindEdges.cpp
    edges/FollowEdge.cpp
    edges/LineFit.cpp
    edges/RasterLine.cpp)
