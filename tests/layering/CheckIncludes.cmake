# Checks that every #include under a source tree runs down the layers: each folder of src/ may
# include only the folders below it and only the Qt modules it is allowed. A folder with rules for
# its sub-folders (exif) is layered inside too: each sub-folder may include only the sub-folders
# below it, while the files at the folder's top may include all of them. Run as
#   cmake -DSOURCE_DIR=<src> -DQT_HEADERS=<Qt's include root> -P CheckIncludes.cmake
# Prints one line per wrong include and fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCE_DIR}" OR NOT IS_DIRECTORY "${QT_HEADERS}/QtCore")
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DQT_HEADERS=<Qt include root> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# Folder: the folders of ours it may include besides itself | the Qt modules it may include.
# Naming a folder lets a file include any of its sub-folders.
set(rules
    "base:|"
    "datetime:base|"
    "exif/bytes:base|"
    "exif/text:base,exif/bytes|"
    "exif/tags:base,datetime,exif/bytes,exif/text|"
    "exif/tiff:base,datetime,exif/bytes,exif/text,exif/tags|"
    "exif/makernote:base,datetime,exif/bytes,exif/text,exif/tags,exif/tiff|"
    "exif/iptc:base,datetime,exif/bytes,exif/text,exif/tags|"
    "exif/jpeg:base,datetime,exif/bytes,exif/text,exif/tags,exif/tiff|"
    "exif/containers:base,datetime,exif/bytes,exif/text,exif/tags,exif/tiff|"
    "exif/preview:base,datetime,exif/bytes,exif/text,exif/tags,exif/tiff,exif/jpeg,exif/containers|"
    "exif:base,datetime|"
    "photolist:base,datetime,exif|"
    "renamer:base,datetime,exif,photolist|"
    "qtlocale:base,datetime|QtCore"
    "cli:base,datetime,exif,photolist,renamer,qtlocale|QtCore"
    "shell:base|QtCore,QtGui,QtWidgets"
    "app:base,datetime,exif,photolist,renamer,qtlocale,shell|QtCore,QtGui,QtWidgets"
)
foreach(rule IN LISTS rules)
    string(REGEX MATCH "^([a-z]+)(/[a-z]+)?:([^|]*)\\|(.*)$" ignored "${rule}")
    set(folder ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
    if(CMAKE_MATCH_2)
        list(APPEND layered_folders ${CMAKE_MATCH_1})
    endif()
    string(REPLACE "," ";" ours_${folder} "${folder},${CMAKE_MATCH_3}")
    string(REPLACE "," ";" qt_${folder} "${CMAKE_MATCH_4}")
    list(APPEND known_folders ${folder})
endforeach()

# The layer of a path under src/: its first folder, or its first two when the first is layered
# inside and the path lies in a sub-folder. "" for a file beside the folders.
function(layer_of path out)
    string(REPLACE "/" ";" parts "${path}")
    list(LENGTH parts count)
    set(layer "")
    if(count GREATER 1)
        list(GET parts 0 layer)
        if(count GREATER 2 AND layer IN_LIST layered_folders)
            list(GET parts 1 sub)
            set(layer "${layer}/${sub}")
        endif()
    endif()
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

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
    layer_of("${source}" folder)
    if(folder STREQUAL "")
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
            layer_of("${target}" target_folder)
            if(target_folder STREQUAL "" OR target_folder MATCHES "^\\.\\.")
                continue()  # not one of our folders
            endif()
            # A folder named in the rule stands for its sub-folders too.
            string(REGEX MATCH "^[^/]+" target_top "${target_folder}")
            if(target_folder IN_LIST ours_${folder} OR target_top IN_LIST ours_${folder})
                continue()
            endif()
            message(NOTICE "${source}: ${folder} may not include \"${header}\"")
            math(EXPR wrong "${wrong} + 1")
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
