// SPDX-License-Identifier: GPL-3.0-or-later
// For one scope, a global C++ locale that writes 0.707 as "0,707" and groups thousands
// ("20.000"): what a host thread that sets its user's locale leaves behind in the process. It is
// built from a facet, so no system locale needs to be installed.
#pragma once

#include <locale>
#include <string>

class CommaDecimalLocale
{
public:
    CommaDecimalLocale() : saved(std::locale::global(std::locale(std::locale::classic(), new Punct))) {}
    ~CommaDecimalLocale() { std::locale::global(saved); }

    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

private:
    struct Punct : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::locale saved;
};
