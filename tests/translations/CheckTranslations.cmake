# Runs lupdate over the translated folders of src/ and the core's table of texts
# (src/base/MessageCode.cpp) into a copy of translations/kadrum_en.ts and
# fails on a text without its English translation. Run as
#   cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<project> -DWORK_DIR=<scratch> -P CheckTranslations.cmake
# The fix for a failure: `cmake --build build --target update_translations`, then translate the
# texts marked unfinished in translations/kadrum_en.ts.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/translations/kadrum_en.ts" DESTINATION "${WORK_DIR}")
set(ts "${WORK_DIR}/kadrum_en.ts")

set(folders)
foreach(folder app shell cli qtlocale)
    list(APPEND folders "${SOURCE_DIR}/src/${folder}")
endforeach()
# The core's texts: its one table, read through CORE_TEXT_NOOP.
list(APPEND folders "${SOURCE_DIR}/src/base/MessageCode.cpp")
execute_process(COMMAND "${LUPDATE}" -locations none -no-obsolete -extensions cpp,h
                        -tr-function-alias QT_TRANSLATE_NOOP+=CORE_TEXT_NOOP
                        -I "${SOURCE_DIR}/src" ${folders}
                        -ts "${ts}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}):\n${out}\n${err}")
endif()

file(READ "${ts}" text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\">" missing
       "${text}")
string(REGEX MATCHALL "<source>" sources "${text}")
list(LENGTH sources source_count)
if(source_count LESS 100)
    message(FATAL_ERROR "lupdate found only ${source_count} texts: it did not read the sources")
endif()
if(missing)
    list(LENGTH missing count)
    string(REGEX REPLACE "</source>[ \n]*<translation type=\"unfinished\">" "" missing
           "${missing}")
    string(REPLACE "<source>" "\n  " missing "${missing}")
    message(FATAL_ERROR "${count} text(s) without an English translation in "
                        "translations/kadrum_en.ts:${missing}\n"
                        "Run `cmake --build build --target update_translations` and translate them.")
endif()
message(STATUS "all ${source_count} texts have their English translation")
