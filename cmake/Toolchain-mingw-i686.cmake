# SPDX-License-Identifier: GPL-3.0-or-later
# 32-bit Windows (x86) with Debian's mingw-w64: cmake -DCMAKE_TOOLCHAIN_FILE=<this file> ...
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PARVEL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
# SSE2 is the floor of the product, and single and double precision stay in SSE registers: x87
# excess precision would make the results differ from the 64-bit builds'.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
