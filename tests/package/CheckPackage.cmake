# Installs the build into a scratch root with DESTDIR, then packs it with CPack and unpacks the
# .deb into another, and checks that each root holds what a desktop needs. Run as
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DDPKG_DEB=<dpkg-deb or empty>
#         -DVERSION=<version> -P CheckPackage.cmake
cmake_minimum_required(VERSION 3.25)

set(expected_files
    usr/bin/kadrum
    usr/bin/kadrum-cli
    usr/share/applications/kadrum.desktop
    usr/share/icons/hicolor/scalable/apps/kadrum.svg
    usr/share/metainfo/org.kadrum.Kadrum.metainfo.xml
)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}\n${err}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(check_root root what)
    foreach(file IN LISTS expected_files)
        if(NOT EXISTS "${root}/${file}")
            message(FATAL_ERROR "${what}: /${file} is missing")
        endif()
    endforeach()
    foreach(program kadrum kadrum-cli)
        execute_process(COMMAND test -x "${root}/usr/bin/${program}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${what}: /usr/bin/${program} is not executable")
        endif()
    endforeach()
    # The command-line program from the root runs and is this build's.
    run("${root}/usr/bin/kadrum-cli" --version)
    string(STRIP "${run_output}" version)
    if(NOT version STREQUAL VERSION)
        message(FATAL_ERROR "${what}: kadrum-cli --version says \"${version}\", not ${VERSION}")
    endif()
    file(READ "${root}/usr/share/applications/kadrum.desktop" desktop)
    foreach(line "Exec=kadrum" "Icon=kadrum" "Name=Kadrum" "Name[ru]=Кадрум")
        string(FIND "${desktop}" "\n${line}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${what}: the desktop entry has no line ${line}")
        endif()
    endforeach()
    message(STATUS "${what}: every file in place")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")

# cmake --install into a scratch root, as a distribution's build does.
set(ENV{DESTDIR} "${WORK_DIR}/destdir")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr)
unset(ENV{DESTDIR})
check_root("${WORK_DIR}/destdir" "cmake --install")

if(NOT DPKG_DEB)
    message(STATUS "dpkg-deb is missing: the .deb is not checked")
    return()
endif()

# The package as `make package` makes it.
run(cpack --config "${BUILD_DIR}/CPackConfig.cmake" -G DEB -B "${WORK_DIR}/deb")
file(GLOB debs "${WORK_DIR}/deb/kadrum_${VERSION}_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages named kadrum_${VERSION}_*.deb: ${debs}")
endif()

run(${DPKG_DEB} --field "${debs}" Package Version Depends Recommends)
set(fields "${run_output}")
foreach(expected "Package: kadrum\n" "Version: ${VERSION}\n" "libc6" "libstdc++6"
                 "libqt6core6" "libqt6gui6" "libqt6widgets6" "qt6-translations-l10n")
    string(FIND "${fields}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package's control fields lack \"${expected}\":\n${fields}")
    endif()
endforeach()

# Every file of the package lies under /usr.
run(${DPKG_DEB} --contents "${debs}")
string(REGEX MATCHALL "\\./[^\n]*" paths "${run_output}")
foreach(path IN LISTS paths)
    if(NOT path MATCHES "^\\./(usr(/.*)?)?$")
        message(FATAL_ERROR "the package puts ${path} outside /usr")
    endif()
endforeach()

run(${DPKG_DEB} -x "${debs}" "${WORK_DIR}/debroot")
check_root("${WORK_DIR}/debroot" "the package")
