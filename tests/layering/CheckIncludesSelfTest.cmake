# Runs CheckIncludes.cmake over a made-up tree with one wrong include of each kind and a few
# right ones, and expects it to fail naming exactly the wrong ones. Inside exif, a lower sub-folder
# including a higher one or the front is wrong, while the front may include them all. Run as
#   cmake -DWORK_DIR=<scratch dir> -DQT_HEADERS=<Qt include root> -P CheckIncludesSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/src")
file(REMOVE_RECURSE "${tree}")

# File, then its include lines separated by "|".
set(files
    "base/Text.h:<string>|\"base/Other.h\"|\"Other.h\""
    "base/Other.h:"
    "base/Wrong.cpp:\"datetime/DateTime.h\""
    "datetime/Qt.cpp:<QString>|<vector>"
    "datetime/Up.cpp:\"photolist/FileList.h\"|\"base/Text.h\""
    "exif/Up.cpp:\"renamer/CopyRun.h\"|\"datetime/DateTime.h\""
    "exif/Front.cpp:\"exif/preview/Shot.h\"|\"exif/bytes/Block.h\"|\"photolist/FileList.h\""
    "exif/bytes/Up.h:\"exif/bytes/Block.h\"|\"exif/tags/TagEntry.h\"|\"base/Text.h\""
    "exif/tags/Up.cpp:\"../makernote/Walker.h\"|\"exif/text/Words.h\""
    "exif/makernote/Walker.h:\"exif/tiff/Walk.h\"|\"exif/tags/TagEntry.h\""
    "exif/tiff/Walk.h:\"exif/ImgData.h\"|\"exif/makernote/TmsInfo.h\""
    "exif/tiff/DirectoryWalker.cpp:\"exif/makernote/TmsInfo.h\"|\"exif/preview/Shot.h\""
    "exif/extra/New.cpp:<string>"
    "photolist/Deep.cpp:\"exif/tiff/Walk.h\"|\"exif/ImgData.h\""
    "photolist/Up.cpp:\"renamer/TargetNames.h\"|\"app/MainFrm.h\"|\"exif/ImgData.h\""
    "renamer/Ui.cpp:\"app/Worker.h\"|<QtWidgets/QWidget>|\"photolist/FileList.h\""
    "cli/Widgets.cpp:<QWidget>|<QLocale>|\"qtlocale/QtLocaleDateSettings.h\""
    "cli/App.cpp:\"app/MainFrm.h\""
    "qtlocale/Gui.cpp:<QIcon>|<QLocale>"
    "app/Cli.cpp:\"cli/ExifCommand.h\"|<QWidget>|\"renamer/CopyRun.h\""
    "shell/Core.cpp:\"photolist/FileList.h\"|<QMimeData>"
    "extra/New.cpp:<string>"
)
foreach(entry IN LISTS files)
    string(REGEX MATCH "^([^:]+):(.*)$" ignored "${entry}")
    set(path "${CMAKE_MATCH_1}")
    string(REPLACE "|" ";" includes "${CMAKE_MATCH_2}")
    set(text "")
    foreach(include IN LISTS includes)
        string(APPEND text "#include ${include}\n")
    endforeach()
    file(WRITE "${tree}/${path}" "${text}")
endforeach()

set(expected
    "app/Cli.cpp: app may not include \"cli/ExifCommand.h\""
    "base/Wrong.cpp: base may not include \"datetime/DateTime.h\""
    "cli/App.cpp: cli may not include \"app/MainFrm.h\""
    "cli/Widgets.cpp: cli may not include <QWidget> (QtWidgets)"
    "datetime/Qt.cpp: datetime may not include <QString> (QtCore)"
    "datetime/Up.cpp: datetime may not include \"photolist/FileList.h\""
    "exif/Front.cpp: exif may not include \"photolist/FileList.h\""
    "exif/Up.cpp: exif may not include \"renamer/CopyRun.h\""
    "exif/bytes/Up.h: exif/bytes may not include \"exif/tags/TagEntry.h\""
    "exif/extra/New.cpp: the folder exif/extra has no rule"
    "exif/tags/Up.cpp: exif/tags may not include \"../makernote/Walker.h\""
    "exif/tiff/DirectoryWalker.cpp: exif/tiff may not include \"exif/makernote/TmsInfo.h\""
    "exif/tiff/DirectoryWalker.cpp: exif/tiff may not include \"exif/preview/Shot.h\""
    "exif/tiff/Walk.h: exif/tiff may not include \"exif/ImgData.h\""
    "exif/tiff/Walk.h: exif/tiff may not include \"exif/makernote/TmsInfo.h\""
    "extra/New.cpp: the folder extra has no rule"
    "photolist/Up.cpp: photolist may not include \"renamer/TargetNames.h\""
    "photolist/Up.cpp: photolist may not include \"app/MainFrm.h\""
    "qtlocale/Gui.cpp: qtlocale may not include <QIcon> (QtGui)"
    "renamer/Ui.cpp: renamer may not include \"app/Worker.h\""
    "renamer/Ui.cpp: renamer may not include <QtWidgets/QWidget> (QtWidgets)"
    "shell/Core.cpp: shell may not include \"photolist/FileList.h\""
)

execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DQT_HEADERS=${QT_HEADERS}
            -P ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with wrong includes:\n${output}")
endif()

string(REPLACE "\n" ";" lines "${output}")
set(reported "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z]+(/[a-z]+)?/[A-Za-z]+\\.(cpp|h): ")
        string(REGEX REPLACE " in [^ ]*CheckIncludes.cmake$" "" line "${line}")
        list(APPEND reported "${line}")
    endif()
endforeach()
if(NOT reported STREQUAL expected)
    string(REPLACE ";" "\n" reported_text "${reported}")
    string(REPLACE ";" "\n" expected_text "${expected}")
    message(FATAL_ERROR "expected:\n${expected_text}\n\nreported:\n${reported_text}")
endif()
list(LENGTH expected count)
message(STATUS "the check named all ${count} wrong includes and nothing else")
