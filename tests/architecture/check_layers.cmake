# Checks the direction of includes between the folders (run by CTest as architecture/layers):
#   core/                  includes nothing of the project but core/
#   db/, net/              include core/, db/, net/ only: no windows, no screens
#   ui/                    includes the lower folders and ui/, never a feature folder or app/
#   print/                 the printing module: like ui/, the lower folders, ui/ and itself
#   a feature folder       includes the lower folders, ui/, print/ and itself, never another feature or app/
# Usage: cmake -DSOURCE_DIR=<checkout> -P check_layers.cmake
cmake_policy(SET CMP0057 NEW)
set(features workorders production reports quality trace)
set(allowed_core core)
set(allowed_db core db net)
set(allowed_net core db net)
set(allowed_ui core db net ui)
set(allowed_print core db net ui print)
foreach(f IN LISTS features)
    set(allowed_${f} core db net ui print ${f})
endforeach()

set(violations "")
foreach(folder core db net ui print ${features})
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z_]+)/.*" "\\1" target "${line}")
            if(NOT target IN_LIST allowed_${folder})
                file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
                string(APPEND violations "  ${rel}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes against the layer direction:\n${violations}")
endif()
message(STATUS "layers: every include follows the direction")
