// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include <algorithm>

namespace
{
// Windows-1252's characters for the bytes 0x80..0x9F; the five it leaves undefined keep their value.
constexpr uint16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes from byte 2, past the byte-order mark the caller found. A trailing odd byte is dropped,
// and the text ends at the first zero unit.
std::string DecodeUtf16(const unsigned char* p, size_t n, bool littleEndian)
{
    const auto unit = [&](size_t i) {
        // Little-endian puts the low byte first: FF FE 41 00 reads 0x0041.
        return littleEndian ? (uint32_t) p[i] | ((uint32_t) p[i + 1] << 8) : ((uint32_t) p[i] << 8) | p[i + 1];
    };
    std::string out;
    for (size_t i = 2; i + 1 < n; i += 2)
    {
        uint32_t u = unit(i);
        if (u == 0)
            break;
        // A high surrogate followed by a low one forms one code point. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both units are consumed.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF)
        {
            u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            u = 0xFFFD;
        TextEncoding::AppendUtf8(out, u);
    }
    return out;
}
} // namespace

std::string TextEncoding::DecodeFileText(const void* data, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    // FF FE selects little-endian and FE FF big-endian; either way no further check runs on the
    // bytes.
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
        return DecodeUtf16(p, n, p[0] == 0xFF);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
    {
        p += 3;
        n -= 3;
    }
    // Bytes after the first zero byte are not decoded.
    const std::string_view bytes(reinterpret_cast<const char*>(p), (size_t) (std::find(p, p + n, 0) - p));
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    for (const char c : bytes)
    {
        const auto b = (unsigned char) c;
        // Bytes outside 0x80..0x9F keep their value as a code point, so a lone 0xE9 becomes C3 A9.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252[b - 0x80] : b);
    }
    return out;
}

bool TextEncoding::IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char c = p[i];
        size_t extra;
        unsigned char lo = 0x80, hi = 0xBF; // the allowed range of the first continuation byte
        // C0, C1 and F5 and above never start a sequence, so overlong two-byte forms and values
        // past U+10FFFF fail.
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
        {
            extra = 2;
            // These narrowed ranges reject the three- and four-byte overlong forms, the surrogates
            // (ED A0..BF) and anything above U+10FFFF (F4 90 and up).
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        }
        else
            return false;
        // Written as a subtraction so it cannot wrap: i < n holds here.
        if (extra > n - i - 1)
            return false;
        if (extra > 0 && (p[i + 1] < lo || p[i + 1] > hi))
            return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

void TextEncoding::AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80)
        out += (char) cp;
    else if (cp < 0x800)
    {
        out += (char) (0xC0 | (cp >> 6));
        out += (char) (0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += (char) (0xE0 | (cp >> 12));
        out += (char) (0x80 | ((cp >> 6) & 0x3F));
        out += (char) (0x80 | (cp & 0x3F));
    }
    else
    {
        // Four bytes cover the rest; the callers in this file pass at most 0x10FFFF.
        out += (char) (0xF0 | (cp >> 18));
        out += (char) (0x80 | ((cp >> 12) & 0x3F));
        out += (char) (0x80 | ((cp >> 6) & 0x3F));
        out += (char) (0x80 | (cp & 0x3F));
    }
}
