target_sources(dmengine PRIVATE
    decoding/AsciiDecoding.cpp
    decoding/Base256Decoding.cpp
    decoding/C40TextDecoding.cpp
    decoding/CorrectionMargin.cpp
    decoding/DecodeData.cpp
    decoding/EdifactDecoding.cpp
    decoding/FunctionCodewords.cpp
    decoding/ModulePlacement.cpp
    decoding/ReadCodewords.cpp
    decoding/ReedSolomon.cpp
    decoding/SymbolTable.cpp
    decoding/X12Decoding.cpp)
