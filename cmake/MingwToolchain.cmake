# SPDX-License-Identifier: GPL-3.0-or-later
# The part of the mingw-w64 toolchain files (Toolchain-mingw-*.cmake) that both Windows targets
# share; PARVEL_MINGW_TRIPLE names the target. Debian's mingw-w64 compilers with posix threads
# (std::thread and std::mutex need them). The C++ runtime, libgcc and winpthread are linked
# statically, so a module or program needs no mingw DLL beside it, only Windows' own.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${PARVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PARVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PARVEL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${PARVEL_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${PARVEL_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${PARVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static also makes the linker take libz.a rather than the import library of zlib1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
