// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold for any bytes read as the settings file: every default finite and inside its
// range, and the file a saving command writes back from what was read holds the same defaults
// and size. Shared by the mutation test, the corpus test and the libFuzzer entry.
#pragma once

#include "EffectDefaults.h"
#include "ParvelParams.h"
#include "SettingsFile.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <string>

// An empty text when every default is legal, else the first that is not.
inline std::string DefaultsViolation(const EffectDefaults& d, int size)
{
    const auto illegal = [](const char* what, double v, double lo, double hi) {
        return std::isfinite(v) && v >= lo && v <= hi ? std::string() : std::string(what) + " " + std::to_string(v);
    };
    const auto param = [&](int idx, double v) { return illegal(kParvelParams[idx].name, v, kParvelParams[idx].min, kParvelParams[idx].max); };
    std::string v;
    for (int b = 0; b < EffectDefaults::kNumBands && v.empty(); ++b)
        v = param(kFreq_Low + 4 * b, d.freq[(size_t) b]) + param(kQ_Low + 4 * b, d.q[(size_t) b])
            + param(kGain_Low + 4 * b, d.gain[(size_t) b]);
    for (int k = 0; k < EffectDefaults::kNumCuts && v.empty(); ++k)
        v = param(kFreq_HP + 3 * k, d.cutFreq[(size_t) k]) + param(kOrder_HP + 3 * k, d.cutOrder[(size_t) k]);
    if (v.empty())
        v = param(kGain, d.outputGain) + illegal("magrange", d.magRange, kMinOptionSpanDb, kMaxOptionDb)
            + illegal("analysertop", d.analyserTop, -kMaxOptionDb, kMaxOptionDb)
            + illegal("analyserrange", d.analyserRange, kMinOptionSpanDb, kMaxOptionDb)
            + illegal("size", size, 0, SettingsFile::kMaxSizeIndex);
    return v;
}

inline bool SameDefaults(const EffectDefaults& a, const EffectDefaults& b)
{
    return a.bandOn == b.bandOn && a.freq == b.freq && a.q == b.q && a.gain == b.gain && a.loShelf == b.loShelf
           && a.hiShelf == b.hiShelf && a.cutOn == b.cutOn && a.cutFreq == b.cutFreq && a.cutOrder == b.cutOrder
           && a.outputGain == b.outputGain && a.showGain == b.showGain && a.showBgText == b.showBgText
           && a.magRange == b.magRange && a.showAnalyser == b.showAnalyser && a.analyserPre == b.analyserPre
           && a.analyserTop == b.analyserTop && a.analyserRange == b.analyserRange;
}

// Reads bytes as the settings file and checks everything above. An empty text when everything
// holds, else what does not.
inline std::string CheckSettingsRead(const uint8_t* data, size_t size)
{
    const auto root = SettingsFile::ParseSettingsRoot(data, size);
    if (root == nullptr)
        return "no root";
    EffectDefaults d;
    EffectDefaults::ReadDefaults(root.get(), d);
    const int defaultSize = SettingsFile::ReadDefaultSize(root.get());
    const std::string violation = DefaultsViolation(d, defaultSize);
    if (! violation.empty())
        return violation;

    const juce::String text = root->toString(juce::XmlElement::TextFormat());
    if (text.getNumBytesAsUTF8() > SettingsFile::kMaxFileBytes)
        return {};
    const auto again = SettingsFile::ParseSettingsRoot(text.toRawUTF8(), text.getNumBytesAsUTF8());
    EffectDefaults e;
    EffectDefaults::ReadDefaults(again.get(), e);
    if (! SameDefaults(d, e))
        return "the rewritten file holds other defaults";
    if (SettingsFile::ReadDefaultSize(again.get()) != defaultSize)
        return "the rewritten file holds another size";
    return {};
}
