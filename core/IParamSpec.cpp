// SPDX-License-Identifier: GPL-3.0-or-later
#include "IParamSpec.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Copies at most kTextSize − 1 characters and always terminates the string; a null source yields
// an empty string. For example, a 40-character name keeps its first 31.
void CopyText(char (&dst)[IParamSpec::kTextSize], const char* src)
{
    size_t n = src ? std::strlen(src) : 0;
    if (n > (size_t) IParamSpec::kTextSize - 1)
        n = (size_t) IParamSpec::kTextSize - 1;
    if (n > 0)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Truncation toward zero that stays defined for NaN and values outside int.
int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= (double) INT_MAX)
        return INT_MAX;
    if (v <= (double) INT_MIN)
        return INT_MIN;
    // The cast truncates toward zero: −2.7 gives −2 and 2.7 gives 2.
    return (int) v;
}

// Formats into a 64-byte stack buffer first. snprintf returns the full length needed, so a longer
// result is formatted again into a string of n + 1 bytes and then trimmed to n. A negative return
// yields an empty string.
std::string FormatPrintf(const char* format, int precision, double v)
{
    char small[64];
    int n = std::snprintf(small, sizeof small, format, precision, v);
    if (n < 0)
        return std::string();
    if (n < (int) sizeof small)
        return std::string(small, (size_t) n);
    std::string big((size_t) n + 1, '\0');
    std::snprintf(&big[0], big.size(), format, precision, v);
    big.resize((size_t) n);
    return big;
}
} // namespace

void IParamSpec::DefineDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                              const char* label, double shape)
{
    // The kind is set only while still Undefined, so DefineInt and DefineBool, which set their
    // kind first, keep it.
    if (mKind == ParamKind::Undefined)
        mKind = ParamKind::Double;
    CopyText(mName, name);
    CopyText(mLabel, label);
    CopyText(mGroup, "");
    mMin = minVal;
    mValue.store(defaultVal, std::memory_order_relaxed);
    mStep = step;
    mDefault = defaultVal;
    mDisplayPrecision = 0;
    // Max is raised to at least min + step, so the range is never empty: min 0, max 0, step 0.5
    // stores max 0.5.
    mMax = std::fmax(maxVal, minVal + step);

    // Digits needed to show one step: 1 -> 0, 0.1 -> 1, 0.01 -> 2, capped at 6.
    double x = step;
    // Step 0.25 gives 2.5, then 25, so precision 2; a step of 0 or any integer step gives 0.
    while (x != std::floor(x) && mDisplayPrecision < kMaxDisplayPrecision)
    {
        ++mDisplayPrecision;
        x *= 10.0;
    }

    if (shape != 0.0)
        mShape = shape;
}

void IParamSpec::DefineInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label)
{
    if (mKind == ParamKind::Undefined)
        mKind = ParamKind::Int;
    // Shape 1 makes integer parameters always map linearly.
    DefineDouble(name, (double) defaultVal, (double) minVal, (double) maxVal, 1.0, label, 1.0);
}

void IParamSpec::DefineBool(const char* name, bool defaultVal)
{
    if (mKind == ParamKind::Undefined)
        mKind = ParamKind::Bool;
    DefineDouble(name, defaultVal ? 1.0 : 0.0, 0.0, 1.0, 1.0, "", 1.0);
    // Display texts keyed by value 0 and 1 replace the number in FormatValue and are matched by
    // ParseEditorText.
    AddDisplayText(0, "off");
    AddDisplayText(1, "on");
}

void IParamSpec::AddDisplayText(int value, const char* text)
{
    DisplayTextEntry entry;
    entry.value = value;
    CopyText(entry.text, text);
    // Duplicates are appended too, but DisplayTextFor returns the first entry with a given value.
    mDisplayTexts.push_back(entry);
}

double IParamSpec::Clamp(double v) const
{
    if (!(v >= mMin)) // also catches NaN
        return mMin;
    if (v > mMax)
        return mMax;
    return v;
}

void IParamSpec::SetPlain(double v)
{
    mValue.store(Clamp(v), std::memory_order_relaxed);
}

void IParamSpec::SetFromNormalized(double x)
{
    double v = MapFromNormalized(x, mMin, mMax, mShape);
    if (mKind != ParamKind::Double)
        v = std::floor(v / mStep + 0.5) * mStep;
    // Into the range at both ends: a value below min (from a host's x below 0) would be saved
    // in a state and come back raised to min, so the project would change on its next save.
    mValue.store(Clamp(v), std::memory_order_relaxed);
}

int IParamSpec::IntValue() const
{
    return TruncToInt(Value());
}

double IParamSpec::NormalizedOf(double v) const
{
    return MapToNormalized(Clamp(v), mMin, mMax, mShape);
}

bool IParamSpec::IsLogMapping(double minVal, double maxVal, double shape)
{
    // The log mapping needs min > 0, since it divides by min and takes logarithms of ratios.
    return shape != 1.0 && 0.0 < minVal && minVal < maxVal;
}

double IParamSpec::MapToNormalized(double v, double minVal, double maxVal, double shape)
{
    if (IsLogMapping(minVal, maxVal, shape))
        return std::log(v / minVal) / std::log(maxVal / minVal);
    return (v - minVal) / (maxVal - minVal);
}

double IParamSpec::MapFromNormalized(double x, double minVal, double maxVal, double shape)
{
    if (IsLogMapping(minVal, maxVal, shape))
        return minVal * std::exp(std::log(maxVal / minVal) * x);
    return (maxVal - minVal) * x + minVal;
}

const DisplayTextEntry* IParamSpec::DisplayText(int idx) const
{
    if (idx < 0 || idx >= (int) mDisplayTexts.size())
        return nullptr;
    return &mDisplayTexts[(size_t) idx];
}

const char* IParamSpec::DisplayTextFor(double v) const
{
    // 1.9 matches an entry with value 1; −0.5 matches value 0.
    const int key = TruncToInt(v);
    for (const DisplayTextEntry& entry : mDisplayTexts)
    {
        if (entry.value == key)
            return entry.text[0] != '\0' ? entry.text : nullptr;
    }
    return nullptr;
}

std::string IParamSpec::FormatValue(double x, bool isNormalized, bool withDisplayTexts) const
{
    if (isNormalized)
        x = MapFromNormalized(x, mMin, mMax, mShape);
    // Wide ranges display integers; half a step rounds them to nearest instead of cutting.
    if (mMax - mMin > 1000.0)
        x += mStep * 0.5;
    if (withDisplayTexts)
    {
        if (const char* text = DisplayTextFor(x))
            return text;
    }
    if (mDisplayPrecision > 0)
        return FormatPrintf("%.*f", mDisplayPrecision, x);
    // Sixteen bytes hold any int with its sign and terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", TruncToInt(x));
    return buf;
}

const char* IParamSpec::LabelForHost() const
{
    // An empty unit is returned whenever a display text replaces the number, so the unit is not
    // appended to a word.
    return DisplayTextFor(Value()) ? "" : mLabel;
}

double IParamSpec::ParseValueText(const char* text) const
{
    // atof reads the leading number; text with none gives 0, which is then clamped and normalised.
    const double v = text ? std::atof(text) : 0.0;
    return NormalizedOf(v);
}

double IParamSpec::ParseEditorText(const char* text) const
{
    if (mKind == ParamKind::Bool)
    {
        // The match is exact and case-sensitive; text that matches no entry gives 0.
        for (const DisplayTextEntry& entry : mDisplayTexts)
        {
            if (text && std::strcmp(text, entry.text) == 0)
                return (double) entry.value;
        }
        return 0.0;
    }
    if (textParser)
        return textParser(text ? text : "");
    return text ? std::atof(text) : 0.0;
}
