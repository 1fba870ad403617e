target_sources(dmengine PRIVATE)
