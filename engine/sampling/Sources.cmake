target_sources(dmengine PRIVATE
    sampling/C2DArray.cpp
    sampling/SampleAndDecode.cpp)
