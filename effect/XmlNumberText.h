// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the saved state and the settings file as attribute texts, written and read in
// the classic form (a decimal point, no grouping) whatever locale the process or a host thread
// has set: the standard library's stream formatting follows the global C++ locale, which would
// write 0.707 as "0,707" and 20000 as "20.000" there.
//
// Reading follows the XML library's reading of an attribute (the leading number of the text, 0
// when there is none) but is defined for every text and correctly rounded, so a number written
// by Fixed reads back as the same double and the next write gives the same text.
#pragma once

#include <string>
#include <string_view>

class XmlNumberText
{
public:
    static constexpr int kDecimals = 20;

    // v in fixed notation with exactly 20 decimals: 100 becomes "100.00000000000000000000",
    // 0.707 the correctly rounded "0.70699999999999996181".
    static std::string Fixed(double v);

    // The leading decimal number after blanks: an optional sign, digits with an optional point,
    // an optional exponent; "nan" and "inf" in any letter case. No number gives 0; a magnitude
    // beyond a double's range gives the infinity or zero of its sign.
    static double ReadDouble(std::string_view text);
    // The leading base-10 integer (blanks skipped, an optional '-'), saturated at the ends of int.
    static int ReadInt(std::string_view text);
    // True when the first character after blanks is 1, t, T, y or Y.
    static bool ReadBool(std::string_view text);
};
