// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a frequency typed into a number display in kilo mode.
#include "IControls.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// The largest number a point without "k" may carry as kilohertz: the top of the audio range.
constexpr double kLargestKilo = 20.0;

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

double PowerOfTen(int e)
{
    // Written out up to 10^22, where doubles hold them exactly, so that a mantissa divided by one
    // is correctly rounded on every C library ("100.5" is 100.5).
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return e <= 22 ? kExact[e] : std::pow(10.0, e > 400 ? 400 : e);
}

// The leading decimal number of s, as atof reads it in the "C" locale (blanks, sign, digits,
// point, digits, exponent); 0 when s starts with no number. Independent of the process locale.
double ReadLeadingNumber(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::uint64_t mantissa = 0;
    int exponent = 0;
    int digits = 0;
    bool anyDigit = false;
    for (bool fraction = false; i < s.size(); ++i)
    {
        if (s[i] == '.' && !fraction)
        {
            fraction = true;
            continue;
        }
        if (!IsDigit(s[i]))
            break;
        anyDigit = true;
        if (digits < 18)
        {
            if (mantissa > 0 || s[i] != '0')
                ++digits;
            mantissa = mantissa * 10 + (std::uint64_t) (s[i] - '0');
            exponent -= fraction ? 1 : 0;
        }
        else if (!fraction)
            ++exponent; // digits beyond what the mantissa holds still count in the integer part
    }
    if (!anyDigit || mantissa == 0)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            expNegative = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j]))
        {
            int e = 0;
            for (; j < s.size() && IsDigit(s[j]); ++j)
                e = e < 1000 ? e * 10 + (s[j] - '0') : e;
            exponent += expNegative ? -e : e;
        }
    }
    double v = (double) mantissa;
    v = exponent >= 0 ? v * PowerOfTen(exponent) : v / PowerOfTen(-exponent);
    return negative ? -v : v;
}
} // namespace

// "250" is 250 Hz; "2k", "1k5", "1.5k" and "1,5" are kilohertz. A "k" (either case) always means
// kilohertz. A point or comma alone means kilohertz only when the number, read as kilohertz,
// stays inside the audio range (at most 20): so "1.5" is 1500 Hz but "100.5" is 100.5 Hz, not
// 100500 Hz clamped to the top. The parameter clamps what comes back.
double KiloTextParser(const char* text)
{
    std::string s = text ? text : "";
    bool kilo = false, point = false;
    for (char& ch : s)
    {
        if (ch == ',')
            ch = '.';
        if (ch == 'k' || ch == 'K')
        {
            ch = '.';
            kilo = true;
        }
        else if (ch == '.')
            point = true;
    }
    const double v = ReadLeadingNumber(s);
    if (kilo || (point && std::fabs(v) <= kLargestKilo))
        return v * 1000.0;
    return v;
}
