// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlNumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The XML library's blanks before a number.
bool IsBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithWord(std::string_view s, size_t at, const char* word)
{
    for (size_t k = 0; word[k] != 0; ++k)
        if (at + k >= s.size() || (s[at + k] | 0x20) != word[k])
            return false;
    return true;
}

size_t SkipBlanks(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return i;
}
} // namespace

std::string XmlNumberText::Fixed(double v)
{
    // The largest finite double has 309 integer digits.
    char buf[400];
    // Any error from to_chars gives "0" rather than a partial text.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, kDecimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

// A sign comes before the nan and inf checks, so "-inf" gives negative infinity. The mantissa is
// measured before any conversion so that an extreme exponent never reaches from_chars.
double XmlNumberText::ReadDouble(std::string_view s)
{
    size_t i = SkipBlanks(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    const double sign = negative ? -1.0 : 1.0;
    if (StartsWithWord(s, i, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (StartsWithWord(s, i, "inf"))
        return sign * std::numeric_limits<double>::infinity();

    // Mantissa: digits, a point, digits. order is the decimal exponent of its first non-zero
    // digit, which together with the exponent tells an overflow from an underflow.
    const size_t start = i;
    size_t digits = 0;
    bool nonZero = false;
    int64_t order = 0;
    int64_t fractionDigits = 0;
    bool point = false;
    for (; i < s.size(); ++i)
    {
        if (IsDigit(s[i]))
        {
            ++digits;
            if (point)
                ++fractionDigits;
            if (!nonZero && s[i] != '0')
            {
                nonZero = true;
                // Worked example: in "0.05" the 5 is the second fraction digit, so order is -2; in
                // "120.5" order starts at 0 on the 1 and rises to 2 by the 0.
                order = point ? -fractionDigits : 0;
            }
            else if (nonZero && !point)
                ++order;
        }
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // Text such as "", "-", "." or "abc" has no digit and gives an unsigned 0.
    if (digits == 0)
        return 0.0;
    size_t end = i;

    // An exponent counts only with at least one digit; its value saturates far beyond any double.
    int64_t exponent = 0;
    // "1e" and "1e+" keep end after the mantissa, so from_chars sees only "1".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            negativeExponent = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j]))
        {
            for (; j < s.size() && IsDigit(s[j]); ++j)
                exponent = std::min<int64_t>(exponent * 10 + (s[j] - '0'), 1000000);
            if (negativeExponent)
                exponent = -exponent;
            end = j;
        }
    }
    // All-zero digits such as "-0.000e99" give a zero with the text's sign.
    if (!nonZero)
        return sign * 0.0;
    const int64_t magnitude = order + exponent;
    // A finite, non-zero double lies between roughly 1e-324 and 1e308, so beyond ±400 the result
    // is certain without converting.
    if (magnitude > 400)
        return sign * std::numeric_limits<double>::infinity();
    if (magnitude < -400)
        return sign * 0.0;

    double v = 0.0;
    // The sign was consumed earlier, so from_chars reads only the unsigned span from start to end.
    const std::from_chars_result r = std::from_chars(s.data() + start, s.data() + end, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range)
        return sign * (magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0);
    if (r.ec != std::errc())
        return 0.0;
    return sign * v;
}

int XmlNumberText::ReadInt(std::string_view s)
{
    size_t i = SkipBlanks(s);
    // Only '-' is taken as a sign; "+5" reads no digits and gives 0.
    const bool negative = i < s.size() && s[i] == '-';
    if (negative)
        ++i;
    // One past the magnitude of INT_MIN is enough to saturate either end.
    constexpr int64_t kLimit = (int64_t) INT_MAX + 2;
    int64_t v = 0;
    // Digits stop accumulating once v reaches kLimit, so v stays below kLimit * 10 + 9 and cannot
    // overflow; "-99999999999" saturates to INT_MIN.
    for (; i < s.size() && IsDigit(s[i]); ++i)
        if (v < kLimit)
            v = v * 10 + (s[i] - '0');
    if (negative)
        v = -v;
    if (v < (int64_t) INT_MIN)
        return INT_MIN;
    if (v > (int64_t) INT_MAX)
        return INT_MAX;
    return (int) v;
}

bool XmlNumberText::ReadBool(std::string_view s)
{
    const size_t i = SkipBlanks(s);
    if (i >= s.size())
        return false;
    const char c = s[i];
    // Only the first character counts: "true", "yes" and "1" read true; "0", "false" and an
    // all-blank text read false.
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}
