# SPDX-License-Identifier: GPL-3.0-or-later
# 64-bit Windows (x86-64) with Debian's mingw-w64: cmake -DCMAKE_TOOLCHAIN_FILE=<this file> ...
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PARVEL_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
