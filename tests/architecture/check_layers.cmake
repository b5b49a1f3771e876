# Checks the direction of includes between the folders (run by CTest as architecture/layers):
#   core/                  includes nothing of the project but core/
#   db/, net/              include core/, db/, net/ only: no windows, no screens
#   base/                  the plant logic: core/, db/, net/ and base/; a feature's subfolder
#                          (base/workorders/ …) never includes another feature's subfolder
#   ui/                    includes the lower folders and ui/, never a feature folder or app/
#   print/                 the printing module: like ui/, the lower folders, ui/ and itself
#   a feature folder       includes the lower folders, ui/, print/, base/ (its own subfolder
#                          there, none of another feature) and itself, never another feature or app/
# and two rules beside the direction:
#   - nothing compiled into the Widgets-free library (core/, db/, net/, base/) includes a Qt
#     Widgets header (the library does not link Qt Widgets either);
#   - a feature folder never addresses the grid cells of another screen (`x->spread()`,
#     `x.spread()`): screens hand each other values, not their grids.
# Usage: cmake -DSOURCE_DIR=<checkout> [-DWIDGETS_INCLUDE_DIR=<QtWidgets headers>] -P check_layers.cmake
cmake_policy(SET CMP0057 NEW)
set(features workorders production reports quality trace)
set(widget_free core db net base)
set(allowed_core core)
set(allowed_db core db net)
set(allowed_net core db net)
set(allowed_base core db net base)
set(allowed_ui core db net base ui)
set(allowed_print core db net base ui print)
foreach(f IN LISTS features)
    set(allowed_${f} core db net base ui print ${f})
endforeach()

# The Qt Widgets headers: those of the installed module, or the common ones by name.
set(widget_headers QtWidgets QWidget QDialog QApplication QMainWindow QLabel QPushButton QLineEdit
    QTableView QHeaderView QLayout QBoxLayout QVBoxLayout QHBoxLayout QGridLayout QMessageBox QFrame
    QAbstractButton QAbstractItemView QStyledItemDelegate QComboBox QCheckBox QScrollArea QStyle)
if(WIDGETS_INCLUDE_DIR AND IS_DIRECTORY ${WIDGETS_INCLUDE_DIR})
    file(GLOB installed RELATIVE ${WIDGETS_INCLUDE_DIR} ${WIDGETS_INCLUDE_DIR}/Q*)
    list(FILTER installed EXCLUDE REGEX "\\.h$")
    list(APPEND widget_headers ${installed})
endif()

set(violations "")
foreach(folder core db net base ui print ${features})
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z_]+)/.*" "\\1" target "${line}")
            if(NOT target IN_LIST allowed_${folder})
                string(APPEND violations "  ${rel}: ${line}\n")
            elseif(target STREQUAL "base")
                # Within base/, only the top level and the includer's own feature subfolder.
                string(REGEX MATCH "^base/([A-Za-z_]+)/" own "${rel}")
                set(own_feature "${CMAKE_MATCH_1}")
                if(NOT own_feature AND folder IN_LIST features)
                    set(own_feature ${folder})
                endif()
                if(line MATCHES "\"base/([A-Za-z_]+)/[^\"]+\"" AND NOT CMAKE_MATCH_1 STREQUAL own_feature)
                    string(APPEND violations "  ${rel}: ${line} (another feature's plant logic)\n")
                endif()
            endif()
        endforeach()
        if(folder IN_LIST widget_free)
            file(STRINGS ${file} system_includes REGEX "^[ \t]*#[ \t]*include[ \t]+<Q[A-Za-z/]+>")
            foreach(line IN LISTS system_includes)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+<(QtWidgets/)?([A-Za-z]+)>.*" "\\2" header "${line}")
                if(line MATCHES "<QtWidgets" OR header IN_LIST widget_headers)
                    string(APPEND violations "  ${rel}: ${line} (a widget in the Widgets-free library)\n")
                endif()
            endforeach()
        endif()
        if(folder IN_LIST features)
            file(STRINGS ${file} reaches REGEX "[A-Za-z0-9_)][ \t]*(->|[.])[ \t]*spread[(][)]")
            foreach(line IN LISTS reaches)
                string(STRIP "${line}" line)
                string(APPEND violations "  ${rel}: ${line} (another screen's grid cells)\n")
            endforeach()
        endif()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes against the layer direction:\n${violations}")
endif()
message(STATUS "layers: every include follows the direction")
