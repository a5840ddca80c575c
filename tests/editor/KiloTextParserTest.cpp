// SPDX-License-Identifier: GPL-3.0-or-later
#include "IControls.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KiloTextParser, ReadsHertzKilohertzAndDecimalCommas)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {
        // Plain hertz.
        {"250", 250.0},
        {"  42", 42.0},
        {"50000", 50000.0}, // the parameter clamps it
        {"1e3", 1000.0},
        // An explicit kilo sign, either case, always means kilohertz.
        {"2k", 2000.0},
        {"1k5", 1500.0},
        {"1.5k", 1500.0},
        {"1K5", 1500.0},
        {"2K", 2000.0},
        {"100k", 100000.0},
        {"k5", 500.0},
        // A point or a comma alone: kilohertz while that stays inside the audio range.
        {"1.5", 1500.0},
        {"1,5", 1500.0},
        {"0,25", 250.0},
        {"20", 20.0},
        {"20.0", 20000.0},
        {"20.5", 20.5},
        {"100.5", 100.5},
        {"1000,25", 1000.25},
        {"1.5.3", 1500.0},
        // No number at all reads as 0.
        {"", 0.0},
        {"k", 0.0},
        {"abc", 0.0},
        {"-", 0.0},
        {"0e999", 0.0},
        {"-5", -5.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KiloTextParser(c.text), c.value) << "\"" << c.text << "\"";
    EXPECT_EQ(KiloTextParser(nullptr), 0.0);
}

TEST(KiloTextParser, LongAndExtremeNumbersStayFinite)
{
    EXPECT_DOUBLE_EQ(KiloTextParser("123456789012345678901234"), 1.2345678901234568e23);
    EXPECT_DOUBLE_EQ(KiloTextParser("0.000000000000000000000000015"), 1.5e-23);
    EXPECT_FALSE(std::isnan(KiloTextParser("9e99999999999")));
    EXPECT_EQ(KiloTextParser("1e-99999999"), 0.0);
}
