# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (mingw-w64, cmake/Toolchain-mingw-*.cmake): third-party libraries built for
# it, the architecture folder of the VST3 bundle, and, when cross-compiling, wine to run what
# it builds: CTest starts every test program through wine in a wine prefix of the build's own.
include_guard(GLOBAL)

include(${CMAKE_CURRENT_LIST_DIR}/WindowsThirdParty.cmake)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(PARVEL_WIN_ARCH x86_64-win)
    set(PARVEL_WIN_ARCH_SHORT x64)
else()
    set(PARVEL_WIN_ARCH x86-win)
    set(PARVEL_WIN_ARCH_SHORT x86)
endif()

# <windows.h> without its min and max macros; M_PI and friends from <cmath> as on Linux.
add_compile_definitions(NOMINMAX _USE_MATH_DEFINES)

# Windows system libraries that juce_core calls into (it names them with #pragma comment(lib),
# which GCC ignores).
set(PARVEL_JUCE_WIN_LIBS ws2_32 wininet version shlwapi winmm ole32 oleaut32 uuid rpcrt4 imm32 shell32
    advapi32 user32 comdlg32)

# The AVX2 and AVX-512 kernels' 32- and 64-byte vectors: GCC assumes a stack aligned to them for
# its spills, which 64-bit Windows does not give (GCC bug 54412); unaligned moves cost nothing on
# processors with AVX. The AVX-512 analyser spills its loop's constants.
set(PARVEL_WIDE_VECTOR_FLAGS -Wa,-muse-unaligned-vector-move)

# Everything compiled for Windows is checked with mingw-w64's objdump: exports and imports.
find_program(PARVEL_OBJDUMP ${PARVEL_MINGW_TRIPLE}-objdump)

if(CMAKE_CROSSCOMPILING)
    # /usr/bin/wine runs both kinds of program; the 64-bit loader is not on PATH on Debian.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        find_program(PARVEL_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine)
    else()
        find_program(PARVEL_WINE NAMES wine)
    endif()
    set(PARVEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH
        "The wine prefix the tests run in (made on first use; may be shared by several build trees)")
    # Paths compiled into the tests, as the programs see them under wine (its drive Z: is "/").
    set(PARVEL_HOST_DRIVE Z:)
    if(PARVEL_WINE)
        # No Mono or Gecko installer prompts when the prefix is made; no debug channels. Through
        # wine-run.sh, which tries once more a run that wine itself did not survive.
        set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh env
            WINEPREFIX=${PARVEL_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${PARVEL_WINE})
    endif()
endif()

# parvel_check_pe(TARGET [EXPORTS name...]): a test that TARGET's file imports nothing but
# Windows' own DLLs and, with EXPORTS, exports exactly those names.
function(parvel_check_pe target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXPORTS")
    if(NOT PARVEL_OBJDUMP)
        return()
    endif()
    add_test(NAME PeImage.${target}
        COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${PARVEL_OBJDUMP} -DFILE=$<TARGET_FILE:${target}>
            "-DEXPORTS=${arg_EXPORTS}" -DCHECK_EXPORTS=$<BOOL:${arg_EXPORTS}>
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckPeImage.cmake)
endfunction()
