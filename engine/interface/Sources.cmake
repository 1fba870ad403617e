target_sources(dmengine PRIVATE
    interface/CcDMCode.cpp
    interface/CDib.cpp
    interface/CcDMRead.cpp
    interface/MessageTexts.cpp)
