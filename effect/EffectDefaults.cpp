// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectDefaults.h"

#include "IPlugBase.h"
#include "ParvelParams.h"
#include "XmlNumberText.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// A closed interval that a value read from the file is clamped into; writing ignores it.
struct Range
{
    double lo, hi;
};

// The display options share their bounds with the saved state.
constexpr Range kMagRange { kMinOptionSpanDb, kMaxOptionDb };
// The analyser's top may lie anywhere from -kMaxOptionDb to +kMaxOptionDb, while its span, like
// the magnitude range, cannot go below kMinOptionSpanDb.
constexpr Range kAnalyserTopRange { -kMaxOptionDb, kMaxOptionDb };
constexpr Range kAnalyserSpanRange { kMinOptionSpanDb, kMaxOptionDb };

// Key stems in band and cut index order, so band 0 gives "en_lo", "freq_lo", "q_lo" and "gain_lo".
const char* const kBandNames[EffectDefaults::kNumBands] = { "lo", "lomid", "himid", "hi" };
const char* const kCutNames[EffectDefaults::kNumCuts] = { "locut", "hicut" };

// The bounds of parameter idx's record, so a value read from the file stays inside what the
// parameter itself accepts.
Range ParamRange(int idx) { return { kParvelParams[idx].min, kParvelParams[idx].max }; }

// Parameter index of the field at offset (0 switch, 1 frequency, 2 Q or order, 3 gain) of a band
// or a cut filter.
int BandParam(int band, int offset) { return kBand_Low + kParamsPerBand * band + offset; }
// Worked example: CutParam(1, 1) is kBand_HP + kParamsPerCut + 1, the frequency of the second cut
// filter.
int CutParam(int cut, int offset) { return kBand_HP + kParamsPerCut * cut + offset; }

// Every DEFAULTS attribute with its field and the range its value must lie in, in the order the
// file holds them. Reading and writing both walk this one list.
template <typename Defaults, typename Visitor>
void VisitFields(Defaults& d, Visitor&& v)
{
    for (int b = 0; b < EffectDefaults::kNumBands; ++b)
    {
        const juce::String band(kBandNames[b]);
        v.Switch("en_" + band, d.bandOn[(size_t) b]);
        v.Number("freq_" + band, d.freq[(size_t) b], ParamRange(BandParam(b, 1)));
        v.Number("q_" + band, d.q[(size_t) b], ParamRange(BandParam(b, 2)));
        v.Number("gain_" + band, d.gain[(size_t) b], ParamRange(BandParam(b, 3)));
    }
    v.Switch("loshelf", d.loShelf);
    v.Switch("hishelf", d.hiShelf);
    for (int k = 0; k < EffectDefaults::kNumCuts; ++k)
    {
        const juce::String cut(kCutNames[k]);
        v.Switch("cuten_" + cut, d.cutOn[(size_t) k]);
        v.Number("cutfreq_" + cut, d.cutFreq[(size_t) k], ParamRange(CutParam(k, 1)));
        // This key has no underscore, so cut 0 is stored as "cutorderlocut".
        v.Integer("cutorder" + cut, d.cutOrder[(size_t) k], ParamRange(CutParam(k, 2)));
    }
    v.Number("gain", d.outputGain, ParamRange(kGain));
    v.Switch("showgain", d.showGain);
    v.Switch("showbgtext", d.showBgText);
    v.Number("magrange", d.magRange, kMagRange);
    v.Switch("showanalyser", d.showAnalyser);
    v.Switch("annalyserpre", d.analyserPre); // the key's spelling is part of the file format
    v.Number("analysertop", d.analyserTop, kAnalyserTopRange);
    v.Number("analyserrange", d.analyserRange, kAnalyserSpanRange);
}

// Applies the attributes of one element to the fields; a missing attribute leaves its field
// untouched, so values set before reading survive.
struct Reader
{
    const juce::XmlElement& e;

    std::string Text(const juce::String& key) const { return e.getStringAttribute(key).toStdString(); }

    void Switch(const juce::String& key, bool& field) const
    {
        // Any attribute that is present overwrites the switch with whatever ReadBool makes of its
        // text.
        if (e.hasAttribute(key))
            field = XmlNumberText::ReadBool(Text(key));
    }

    template <typename T>
    void Number(const juce::String& key, T& field, Range r) const
    {
        if (!e.hasAttribute(key))
            return;
        // A NaN or infinite reading keeps the field's old value; a finite one outside the range is
        // clamped, so a frequency of 1e9 becomes the parameter's maximum.
        const double v = XmlNumberText::ReadDouble(Text(key));
        if (std::isfinite(v))
            field = (T) std::clamp(v, r.lo, r.hi);
    }

    void Integer(const juce::String& key, int32_t& field, Range r) const
    {
        // Both bounds are cast to int, which truncates them toward zero, before the value read is
        // clamped.
        if (e.hasAttribute(key))
            field = std::clamp(XmlNumberText::ReadInt(Text(key)), (int) r.lo, (int) r.hi);
    }
};

// Sets one attribute per field, with values written as they are; clamping happens only on reading.
struct Writer
{
    juce::XmlElement& e;

    void Switch(const juce::String& key, bool field) const { e.setAttribute(key, field ? 1 : 0); }

    template <typename T>
    void Number(const juce::String& key, T field, Range) const
    {
        // Float fields are widened to double and formatted by XmlNumberText::Fixed.
        e.setAttribute(key, juce::String(XmlNumberText::Fixed((double) field)));
    }

    void Integer(const juce::String& key, int32_t field, Range) const { e.setAttribute(key, (int) field); }
};

const juce::XmlElement* FindDefaultsElement(const juce::XmlElement& root)
{
    // The root itself may be the DEFAULTS element; otherwise the first direct child with that tag
    // is used, and deeper elements are not searched.
    if (root.getTagName() == EffectDefaults::kDefaultsTag)
        return &root;
    for (const auto* child : root.getChildIterator())
        if (child->getTagName() == EffectDefaults::kDefaultsTag)
            return child;
    return nullptr;
}
} // namespace

void EffectDefaults::ReadDefaults(const juce::XmlElement* root, EffectDefaults& d)
{
    // A null root or a root without a DEFAULTS element leaves d exactly as the caller passed it.
    if (root == nullptr)
        return;
    if (const juce::XmlElement* e = FindDefaultsElement(*root))
        VisitFields(d, Reader { *e });
}

std::unique_ptr<juce::XmlElement> EffectDefaults::BuildDefaultsElement(const EffectDefaults& d)
{
    auto e = std::make_unique<juce::XmlElement>(kDefaultsTag);
    // Attributes are set in the order VisitFields walks, the same order the reader uses.
    VisitFields(d, Writer { *e });
    return e;
}

EffectDefaults EffectDefaults::CaptureDefaults(const IPlugBase* effect, const EditorOptionValues& options)
{
    // Without an effect the result is a default-constructed EffectDefaults.
    if (effect == nullptr)
        return {};
    std::array<double, kNumParvelParams> values {}; // an effect has every record; a missing one reads 0
    for (int i = 0; i < kNumParvelParams; ++i)
        if (const IParamSpec* p = effect->Param(i))
            values[(size_t) i] = p->Value();
    return CaptureDefaults(values, options);
}

EffectDefaults EffectDefaults::CaptureDefaults(const std::array<double, kNumParvelParams>& values,
                                               const EditorOptionValues& options)
{
    // A switch is on at 0.5 or above, so 0.5 reads on and 0.49 reads off.
    auto on = [&](int idx) { return values[(size_t) idx] >= 0.5; };
    auto val = [&](int idx) { return values[(size_t) idx]; };

    EffectDefaults d;
    for (int b = 0; b < kNumBands; ++b)
    {
        d.bandOn[(size_t) b] = on(BandParam(b, 0));
        d.freq[(size_t) b] = val(BandParam(b, 1));
        d.q[(size_t) b] = val(BandParam(b, 2));
        d.gain[(size_t) b] = val(BandParam(b, 3));
    }
    d.loShelf = on(kLoShelf);
    d.hiShelf = on(kHiShelf);
    for (int k = 0; k < kNumCuts; ++k)
    {
        d.cutOn[(size_t) k] = on(CutParam(k, 0));
        d.cutFreq[(size_t) k] = val(CutParam(k, 1));
        // Truncation of a value outside int32 would be undefined; the order's range contains it.
        const Range r = ParamRange(CutParam(k, 2));
        const double order = val(CutParam(k, 2));
        // A NaN or infinite order falls back to the range's low bound; a finite one is clamped and
        // then truncated, so 3.9 becomes 3.
        d.cutOrder[(size_t) k] = (int32_t) (std::isfinite(order) ? std::clamp(order, r.lo, r.hi) : r.lo);
    }
    d.outputGain = val(kGain);
    // The editor options are copied as captured; analyserOn becomes showAnalyser and analyserInput
    // becomes analyserPre.
    d.magRange = options.magRange;
    d.showGain = options.showGain;
    d.showBgText = options.showBgText;
    d.analyserTop = options.analyserTop;
    d.analyserRange = options.analyserRange;
    d.showAnalyser = options.analyserOn;
    d.analyserPre = options.analyserInput;
    return d;
}
