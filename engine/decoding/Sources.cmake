target_sources(dmengine PRIVATE
    decoding/SymbolTable.cpp)
