# SPDX-License-Identifier: GPL-3.0-or-later
# Libraries that Debian ships for Linux but not for mingw-w64, built here from Debian's source
# packages with this build's toolchain: libpng (the raster library) and libsndfile (only WAV is
# needed: parvel-render). Each is configured, built and installed into
# <build>/third-party/install once, when this build tree is first configured; later configure
# runs find the stamp and skip it. Static libraries only, and none of their programs, tests,
# examples or documents. zlib is Debian's libz-mingw-w64-dev.
include_guard(GLOBAL)

set(PARVEL_DEB_SOURCE_DIR ${CMAKE_BINARY_DIR}/third-party/src CACHE PATH
    "Where Debian's source packages are unpacked (may be shared by several build trees)")
set(PARVEL_THIRD_PARTY_PREFIX ${CMAKE_BINARY_DIR}/third-party/install)

# The static zlib: the import library of zlib1.dll lies beside it and would otherwise be found.
find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)

function(parvel_build_deb_source name package)
    set(stamp ${PARVEL_THIRD_PARTY_PREFIX}/${name}.built)
    if(EXISTS ${stamp})
        return()
    endif()
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fetch-deb-source.sh ${package} ${PARVEL_DEB_SOURCE_DIR}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot fetch Debian's source package ${package}")
    endif()

    message(STATUS "Building ${name} for ${CMAKE_SYSTEM_PROCESSOR} Windows from Debian's ${package}")
    set(bin ${CMAKE_BINARY_DIR}/third-party/build/${name})
    file(MAKE_DIRECTORY ${bin})
    set(launcher)
    if(CMAKE_C_COMPILER_LAUNCHER)
        set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
    endif()
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
    # Optimised as this build's Release code is (the tests' builds ask for less than dist's).
    set(flags "${CMAKE_C_FLAGS_RELEASE}")
    if(NOT flags)
        set(flags "-O2 -DNDEBUG")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${PARVEL_DEB_SOURCE_DIR}/${package} -B ${bin} -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
            -DCMAKE_BUILD_TYPE=Release
            "-DCMAKE_C_FLAGS_RELEASE=${flags}"
            -DCMAKE_INSTALL_PREFIX=${PARVEL_THIRD_PARTY_PREFIX}
            -DCMAKE_PREFIX_PATH=${PARVEL_THIRD_PARTY_PREFIX}
            -DZLIB_LIBRARY=${ZLIB_LIBRARY}
            -DBUILD_SHARED_LIBS=OFF
            ${launcher}
            ${ARGN}
        OUTPUT_FILE ${bin}-configure.log ERROR_FILE ${bin}-configure.log
        RESULT_VARIABLE failed)
    if(NOT failed)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${bin} --target install --parallel ${jobs}
                        OUTPUT_FILE ${bin}-build.log ERROR_FILE ${bin}-build.log
                        RESULT_VARIABLE failed)
    endif()
    if(failed)
        message(FATAL_ERROR "building ${name} failed; see ${bin}-configure.log and ${bin}-build.log")
    endif()
    file(TOUCH ${stamp})
endfunction()

# Without awk libpng takes its prebuilt pnglibconf.h (the default configuration) and skips the
# generated symbol lists, which only serve its shared library.
parvel_build_deb_source(libpng libpng1.6
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -DSKIP_INSTALL_PROGRAMS=ON
    -DSKIP_INSTALL_FILES=ON -DAWK=)
parvel_build_deb_source(libsndfile libsndfile
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=OFF
    -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULE=OFF
    -DENABLE_PACKAGE_CONFIG=ON)

# The toolchain re-roots every search into the mingw-w64 sysroot; the install prefix joins it.
list(APPEND CMAKE_FIND_ROOT_PATH ${PARVEL_THIRD_PARTY_PREFIX})
