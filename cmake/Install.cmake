# cmake --install: the engine and the read library as a C++ package, for
# find_package(Dorvane) (targets Dorvane::engine and Dorvane::read) and for
# pkg-config (dorvane).
include(CMakePackageConfigHelpers)

# The engine's stages are static libraries of their own: each goes with it.
set(dorvane_installed_libraries
    dminterface dmcommon dmgeometry dmedges dmlocation dmsampling dmdecoding dmdetector dmmarks dmengine dorvaneread)
install(TARGETS ${dorvane_installed_libraries}
        EXPORT DorvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dorvane)
file(GLOB dorvane_engine_headers ${CMAKE_SOURCE_DIR}/engine/interface/*.h)
file(GLOB dorvane_read_headers ${CMAKE_SOURCE_DIR}/read/*.h)
install(FILES ${dorvane_engine_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dorvane/engine)
install(FILES ${dorvane_read_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dorvane)

set(dorvane_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Dorvane)
install(EXPORT DorvaneTargets NAMESPACE Dorvane:: DESTINATION ${dorvane_cmake_dir})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/DorvaneConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/DorvaneConfig.cmake
                              INSTALL_DESTINATION ${dorvane_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/DorvaneConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/DorvaneConfig.cmake ${CMAKE_BINARY_DIR}/DorvaneConfigVersion.cmake
        DESTINATION ${dorvane_cmake_dir})

# pkg-config: static libraries, so every stage is named, the read library first.
set(dorvane_pc_libs "-ldorvane-read -ldorvane-engine -ldmmarks -ldmdetector -ldmsampling -ldmlocation -ldmedges")
string(APPEND dorvane_pc_libs " -ldmgeometry -ldmdecoding -ldminterface -lpthread")
# Paths relative to the file itself, so that the package can be installed under any prefix.
file(RELATIVE_PATH dorvane_pc_include /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix/${CMAKE_INSTALL_INCLUDEDIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/dorvane.pc.in ${CMAKE_BINARY_DIR}/dorvane.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dorvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
