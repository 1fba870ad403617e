target_sources(dmengine PRIVATE
    location/ScanRoi.cpp)
