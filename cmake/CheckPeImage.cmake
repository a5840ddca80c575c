# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DOBJDUMP=... -DFILE=... [-DCHECK_EXPORTS=1 -DEXPORTS=a;b] -P CheckPeImage.cmake
# Fails unless the Windows DLL or program FILE imports only DLLs that every Windows has (a
# host copies nothing but our file), and, with CHECK_EXPORTS, exports exactly the names EXPORTS,
# undecorated.
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed")
endif()

# Windows' own DLLs (lower case); the C runtime msvcrt.dll is one of them.
set(system_dlls kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
    msvcrt.dll ws2_32.dll wininet.dll version.dll shlwapi.dll winmm.dll imm32.dll rpcrt4.dll
    comdlg32.dll comctl32.dll uxtheme.dll)

string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(imports)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    list(APPEND imports ${dll})
    if(NOT dll IN_LIST system_dlls)
        message(SEND_ERROR "${FILE} needs ${dll}, which is not part of Windows")
    endif()
endforeach()
if(NOT imports)
    message(FATAL_ERROR "no imports found in the objdump of ${FILE}")
endif()
message(STATUS "imports: ${imports}")

if(CHECK_EXPORTS)
    # The export table's name lines follow "[Ordinal/Name Pointer] Table": "\t[   0] InitDll".
    string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
    set(exports)
    if(at GREATER -1)
        string(SUBSTRING "${dump}" ${at} -1 table)
        string(REPLACE "\n" ";" table "${table}")
        list(REMOVE_AT table 0)
        foreach(line IN LISTS table)
            if(NOT line MATCHES "^[ \t]*\[ *[0-9]+\] +([^ ]+)$")
                break()
            endif()
            list(APPEND exports ${CMAKE_MATCH_1})
        endforeach()
    endif()
    list(SORT exports)
    set(expected ${EXPORTS})
    list(SORT expected)
    if(NOT exports STREQUAL expected)
        message(FATAL_ERROR "${FILE} exports \"${exports}\", expected \"${expected}\"")
    endif()
    message(STATUS "exports: ${exports}")
endif()
