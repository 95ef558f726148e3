# Checks that every #include under a source tree runs down the layers: each folder of src/ may
# include only the folders below it and only the Qt modules it is allowed. Run as
#   cmake -DSOURCE_DIR=<src> -DQT_HEADERS=<Qt's include root> -P CheckIncludes.cmake
# Prints one line per wrong include and fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCE_DIR}" OR NOT IS_DIRECTORY "${QT_HEADERS}/QtCore")
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DQT_HEADERS=<Qt include root> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# Folder: the folders of ours it may include besides itself | the Qt modules it may include.
set(rules
    "base:|"
    "datetime:base|"
    "exif:base,datetime|"
    "photolist:base,datetime,exif|"
    "renamer:base,datetime,exif,photolist|"
    "qtlocale:base,datetime|QtCore"
    "cli:base,datetime,exif,photolist,renamer,qtlocale|QtCore"
    "shell:base|QtCore,QtGui,QtWidgets"
    "app:base,datetime,exif,photolist,renamer,qtlocale,shell|QtCore,QtGui,QtWidgets"
)
foreach(rule IN LISTS rules)
    string(REGEX MATCH "^([a-z]+):([^|]*)\\|(.*)$" ignored "${rule}")
    set(folder ${CMAKE_MATCH_1})
    string(REPLACE "," ";" ours_${folder} "${folder},${CMAKE_MATCH_2}")
    string(REPLACE "," ";" qt_${folder} "${CMAKE_MATCH_3}")
    list(APPEND known_folders ${folder})
endforeach()

# The Qt module that holds an angle-bracket header, or "" when the header is not Qt's.
function(qt_module_of header out)
    set(module "")
    if(header MATCHES "^(Qt[A-Za-z]+)(/|$)")
        set(module ${CMAKE_MATCH_1})
    else()
        file(GLOB candidates LIST_DIRECTORIES false "${QT_HEADERS}/Qt*/${header}")
        if(candidates)
            list(GET candidates 0 first)
            get_filename_component(module_dir "${first}" DIRECTORY)
            get_filename_component(module "${module_dir}" NAME)
        endif()
    endif()
    set(${out} "${module}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
     "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h.in")
list(SORT sources)
set(wrong 0)
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    if(folder STREQUAL source)
        continue()  # files beside the folders, not part of any layer
    endif()
    if(NOT folder IN_LIST known_folders)
        message(NOTICE "${source}: the folder ${folder} has no rule in ${CMAKE_CURRENT_LIST_FILE}")
        math(EXPR wrong "${wrong} + 1")
        continue()
    endif()
    get_filename_component(source_dir "${SOURCE_DIR}/${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(bracket "${CMAKE_MATCH_1}")
        set(header "${CMAKE_MATCH_2}")
        if(bracket STREQUAL "\"")
            # Next to the including file first, then from src/ as the include path has it.
            get_filename_component(beside "${source_dir}/${header}" ABSOLUTE)
            if(EXISTS "${beside}")
                file(RELATIVE_PATH target "${SOURCE_DIR}" "${beside}")
            else()
                set(target "${header}")
            endif()
            string(REGEX MATCH "^[^/]+" target_folder "${target}")
            if(target_folder STREQUAL target OR target_folder STREQUAL "..")
                continue()  # not one of our folders
            endif()
            if(NOT target_folder IN_LIST ours_${folder})
                message(NOTICE "${source}: ${folder} may not include \"${header}\"")
                math(EXPR wrong "${wrong} + 1")
            endif()
        else()
            string(MAKE_C_IDENTIFIER "${header}" key)
            if(NOT DEFINED module_${key})
                qt_module_of("${header}" module_${key})
            endif()
            set(module "${module_${key}}")
            if(module AND NOT module IN_LIST qt_${folder})
                message(NOTICE "${source}: ${folder} may not include <${header}> (${module})")
                math(EXPR wrong "${wrong} + 1")
            endif()
        endif()
    endforeach()
endforeach()

list(LENGTH sources checked)
if(wrong GREATER 0)
    message(FATAL_ERROR "${wrong} include(s) against the layers in ${checked} files")
endif()
message(STATUS "${checked} files, every include runs down the layers")
