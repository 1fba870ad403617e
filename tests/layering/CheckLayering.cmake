# Checks the engine's layering by its includes: a folder may include headers
# of its own and of the folders before it, never of a later stage, and the
# public headers in interface/ include nothing outside interface/.
#
#   cmake -DENGINE_DIR=<engine folder> -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ENGINE_DIR)
    message(FATAL_ERROR "ENGINE_DIR not set")
endif()

# Each folder and the folders it may include from (besides itself).
set(allowed_interface "")
set(allowed_common interface)
set(allowed_geometry interface common)
set(allowed_edges interface common geometry)
set(allowed_location interface common geometry edges)
set(allowed_sampling interface common geometry edges location)
set(allowed_decoding interface common)
# The detector for photographs is a finder and sampler of its own: it reads
# the size table's constants but calls nothing of decoding.
set(allowed_detector interface common geometry decoding)
# Part marks: dotted symbols joined for the photo detector, which finds them.
set(allowed_marks interface common geometry decoding detector)
set(allowed_reader interface common geometry edges location sampling decoding detector marks)
set(folders interface common geometry edges location sampling decoding detector marks reader)

set(violations "")
file(GLOB present LIST_DIRECTORIES true RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/*")
foreach(folder IN LISTS present)
    if(IS_DIRECTORY "${ENGINE_DIR}/${folder}" AND NOT folder IN_LIST folders)
        list(APPEND violations "engine/${folder}/ is not a known stage: add it to tests/layering/CheckLayering.cmake")
    endif()
endforeach()

foreach(folder IN LISTS folders)
    file(GLOB files "${ENGINE_DIR}/${folder}/*.h" "${ENGINE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        get_filename_component(name "${file}" NAME)
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
            if(NOT path MATCHES "/")
                continue()  # a header of the same folder
            endif()
            string(REGEX MATCH "^\\.\\./([A-Za-z]+)/" match "${path}")
            if(NOT match)
                list(APPEND violations "engine/${folder}/${name} includes \"${path}\": use a path relative to the engine folder")
                continue()
            endif()
            set(target "${CMAKE_MATCH_1}")
            if(target STREQUAL folder)
                continue()
            endif()
            if(NOT target IN_LIST allowed_${folder})
                list(APPEND violations "engine/${folder}/${name} includes \"${path}\": ${target}/ is not before ${folder}/")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "engine layering broken:\n  ${text}")
endif()
message(STATUS "engine layering holds")
