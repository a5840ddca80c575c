// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlStateBlob.h"

#include "IStateChunk.h"
#include "TextEncoding.h"
#include "XmlNumberText.h"
#include "XmlReader.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr const char* kRootTag = "PARVEL";
constexpr const char* kParamTag = "PARAM";

// A state is one root element with 25 children; anything deeper or larger is not a state.
constexpr XmlReader::Limits kStateLimits{8, XmlStateBlob::kMaxTags, 2 * XmlStateBlob::kMaxTags};

// Numbers are written in fixed notation with 20 decimals, so the text round-trips every double
// the parameters can hold, in the classic form whatever the locale.
juce::String Fixed(double v) { return juce::String(XmlNumberText::Fixed(v)); }

uint32_t ReadLE32(const uint8_t* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

double NumberAttribute(const XmlNode& e, const char* name, double missing)
{
    const std::string* v = e.Attribute(name);
    return v != nullptr ? XmlNumberText::ReadDouble(*v) : missing;
}

std::optional<bool> BoolAttribute(const XmlNode& e, const char* name)
{
    const std::string* v = e.Attribute(name);
    if (v == nullptr)
        return std::nullopt;
    return XmlNumberText::ReadBool(*v);
}

// A display option in dB; non-finite texts keep the current value, others are held to bounds.
std::optional<float> DbAttribute(const XmlNode& e, const char* name, double lo, double hi)
{
    if (e.Attribute(name) == nullptr)
        return std::nullopt;
    const double v = NumberAttribute(e, name, 0.0);
    if (! std::isfinite(v))
        return std::nullopt;
    return (float) std::clamp(v, lo, hi);
}

StateUpdate Extract(const XmlNode& root)
{
    StateUpdate u;
    const bool wdl = BoolAttribute(root, "wdl").value_or(false);
    u.sizeIndex = XmlStateBlob::SizeOfScale(NumberAttribute(root, "guisize", 0.0));
    u.showGain = BoolAttribute(root, "showgain");
    u.showBgText = BoolAttribute(root, "showbgtext");
    u.analyserOn = BoolAttribute(root, "analyser");
    u.analyserInput = BoolAttribute(root, "analyserinput");
    u.analyserTop = DbAttribute(root, "analysertop", -kMaxOptionDb, kMaxOptionDb);
    u.analyserRange = DbAttribute(root, "analyserrange", kMinOptionSpanDb, kMaxOptionDb);
    u.magRange = DbAttribute(root, "freqviewmagrange", kMinOptionSpanDb, kMaxOptionDb);

    // Element names match exactly, letter case included.
    for (const XmlNode& e : root.children)
    {
        if (e.tag != kParamTag)
            continue;
        const std::string* id = e.Attribute("id");
        const int idx = FindParvelParam(id != nullptr ? id->c_str() : "");
        if (idx < 0 || e.Attribute("value") == nullptr)
            continue;
        double v = NumberAttribute(e, "value", 0.0);
        // A NaN has no place in any range; it would reach the filter design. Infinities clamp.
        if (std::isnan(v))
            continue;
        // States written before the marker existed stored the shelf switch the other way round.
        if (! wdl && idx == kLoShelf)
            v = v > 0.5 ? 0.0 : 1.0;
        u.values[(size_t) idx] = v;
    }
    return u;
}
} // namespace

double XmlStateBlob::ScaleOfSize(int sizeIndex)
{
    switch (sizeIndex)
    {
    case 1: return 1.5;
    case 2: return 2.0;
    default: return 1.0;
    }
}

int XmlStateBlob::SizeOfScale(double scale)
{
    if (scale < 1.25)
        return 0;
    if (scale < 1.75)
        return 1;
    return 2;
}

void XmlStateBlob::Write(const StateSnapshot& s, IStateChunk& chunk)
{
    const EditorOptionValues& o = s.options;
    juce::XmlElement root(kRootTag);
    root.setAttribute("guisize", Fixed(ScaleOfSize(o.sizeIndex)));
    root.setAttribute("wdl", 1);
    root.setAttribute("version", (int) ParvelInfo::kVersion);
    root.setAttribute("showgain", o.showGain ? 1 : 0);
    root.setAttribute("showbgtext", o.showBgText ? 1 : 0);
    root.setAttribute("freqviewmagrange", Fixed(o.magRange));
    root.setAttribute("analyser", o.analyserOn ? 1 : 0);
    root.setAttribute("analyserinput", o.analyserInput ? 1 : 0);
    root.setAttribute("analysertop", Fixed(o.analyserTop));
    root.setAttribute("analyserrange", Fixed(o.analyserRange));
    for (const ParvelParamInfo& info : kParvelParams)
    {
        auto* e = root.createNewChildElement(kParamTag);
        e->setAttribute("id", info.name);
        e->setAttribute("value", Fixed(s.values[(size_t) info.index]));
    }

    const juce::String text = root.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const char* utf8 = text.toRawUTF8();
    const auto n = (int) text.getNumBytesAsUTF8();
    const uint8_t zero = 0;
    chunk.PutInt32(kMagic);
    chunk.PutInt32((int32_t) n);
    chunk.PutBytes(utf8, n);
    chunk.PutBytes(&zero, 1);
}

std::optional<StateUpdate> XmlStateBlob::Read(const IStateChunk& chunk, int startPos)
{
    if (startPos < 0 || startPos > chunk.Size())
        return std::nullopt;
    return Read(chunk.Data() + startPos, (int64_t) chunk.Size() - startPos);
}

std::optional<StateUpdate> XmlStateBlob::Read(const uint8_t* bytes, int64_t size)
{
    if (bytes == nullptr || size < kHeaderSize + 1)
        return std::nullopt;
    if ((int32_t) ReadLE32(bytes) != kMagic)
        return std::nullopt;
    const uint32_t n = ReadLE32(bytes + 4);
    if (n == 0 || n > 0x7fffffffu)
        return std::nullopt;

    // The first n bytes after the header, or all that remain when the chunk is shorter; the
    // text ends at its first zero byte.
    const char* text = reinterpret_cast<const char*>(bytes + kHeaderSize);
    int64_t len = std::min<int64_t>(n, size - kHeaderSize);
    if (len > kMaxTextBytes)
        return std::nullopt;
    if (const void* nul = std::memchr(text, 0, (size_t) len))
        len = static_cast<const char*>(nul) - text;
    const std::string_view view(text, (size_t) len);
    if (! TextEncoding::IsValidUtf8(view))
        return std::nullopt;
    const XmlReader::Result doc = XmlReader::Parse(view, XmlReader::Syntax::ElementsOnly, kStateLimits);
    if (doc.outcome != XmlReader::Outcome::Read)
        return std::nullopt;
    return Extract(*doc.root);
}

int64_t XmlStateBlob::BlobSize(const uint8_t* bytes, int64_t size)
{
    if (bytes == nullptr || size < kHeaderSize || (int32_t) ReadLE32(bytes) != kMagic)
        return -1;
    const uint32_t n = ReadLE32(bytes + 4);
    if (n == 0 || n > 0x7fffffffu)
        return -1;
    return kHeaderSize + (int64_t) n + 1;
}
