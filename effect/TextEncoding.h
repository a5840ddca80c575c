// SPDX-License-Identifier: GPL-3.0-or-later
// Text encodings of the files the plug-in reads back: strict UTF-8, and the decoding of a file's
// bytes into UTF-8 the way the XML library decodes a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TextEncoding
{
public:
    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool IsValidUtf8(std::string_view bytes);
    // Appends the UTF-8 form of a code point up to U+10FFFF.
    static void AppendUtf8(std::string& out, uint32_t codePoint);
    // A file's bytes as UTF-8 text: UTF-16 after its byte-order mark; otherwise UTF-8 (after an
    // optional mark) when the bytes are valid UTF-8, and Windows-1252 when they are not, as a
    // file saved by an older editor may be. The text ends at its first zero character.
    static std::string DecodeFileText(const void* data, size_t numBytes);
};
