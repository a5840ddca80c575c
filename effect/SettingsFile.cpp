// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFile.h"

#include "AtomicFileWriter.h"
#include "XmlNumberText.h"
#include "XmlReader.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
constexpr XmlReader::Limits kSettingsLimits { SettingsFile::kMaxDepth, SettingsFile::kMaxTags,
                                              SettingsFile::kMaxAttributes };

// Windows-1252's characters for the bytes 0x80..0x9F; the five it leaves undefined keep their value.
constexpr uint16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string DecodeUtf16(const unsigned char* p, size_t n, bool littleEndian)
{
    const auto unit = [&](size_t i) {
        return littleEndian ? (uint32_t) p[i] | ((uint32_t) p[i + 1] << 8) : ((uint32_t) p[i] << 8) | p[i + 1];
    };
    std::string out;
    for (size_t i = 2; i + 1 < n; i += 2)
    {
        uint32_t u = unit(i);
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF)
        {
            u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            u = 0xFFFD;
        XmlReader::AppendUtf8(out, u);
    }
    return out;
}

// The file's text as UTF-8, decoded as the XML library decodes a file: UTF-16 after its
// byte-order mark; otherwise UTF-8 (after an optional mark) when the bytes are valid UTF-8, and
// Windows-1252 when they are not. The text ends at its first zero character.
std::string DecodeText(const unsigned char* p, size_t n)
{
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
        return DecodeUtf16(p, n, p[0] == 0xFF);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
    {
        p += 3;
        n -= 3;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(p), (size_t) (std::find(p, p + n, 0) - p));
    if (XmlReader::IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    for (const char c : bytes)
    {
        const auto b = (unsigned char) c;
        XmlReader::AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252[b - 0x80] : b);
    }
    return out;
}

juce::String FromUtf8(const std::string& s) { return juce::String::fromUTF8(s.data(), (int) s.size()); }

std::unique_ptr<juce::XmlElement> ToElement(const XmlNode& node)
{
    if (node.IsText())
        return std::unique_ptr<juce::XmlElement>(juce::XmlElement::createTextElement(FromUtf8(node.text)));
    auto e = std::make_unique<juce::XmlElement>(FromUtf8(node.tag));
    for (const auto& attribute : node.attributes)
        e->setAttribute(juce::Identifier(FromUtf8(attribute.first)), FromUtf8(attribute.second));
    for (const XmlNode& child : node.children)
        e->addChildElement(ToElement(child).release());
    return e;
}

std::unique_ptr<juce::XmlElement> NewEmptyRoot() { return std::make_unique<juce::XmlElement>(SettingsFile::kRootTag); }

// The root a saving command starts from, and whether it may replace the file with it: not when
// the file exists but could not be read, since it may hold defaults the command would drop.
struct LoadedRoot
{
    std::unique_ptr<juce::XmlElement> root;
    bool mayReplace = false;
};

LoadedRoot ParseBytes(const void* data, size_t numBytes)
{
    const std::string text = DecodeText(static_cast<const unsigned char*>(data), numBytes);
    XmlReader::Result doc = XmlReader::Parse(text, XmlReader::Syntax::Tolerant, kSettingsLimits);
    if (doc.outcome == XmlReader::Outcome::Read)
        return { ToElement(*doc.root), true };
    // Text that is not well-formed holds nothing readable; a document beyond the limits might.
    return { NewEmptyRoot(), doc.outcome == XmlReader::Outcome::NotWellFormed };
}

LoadedRoot Load()
{
    const juce::File file = SettingsFile::SettingsFilePath();
    if (!file.exists())
        return { NewEmptyRoot(), true };
    juce::FileInputStream in(file);
    if (!file.existsAsFile() || !in.openedOk() || in.getTotalLength() > (juce::int64) SettingsFile::kMaxFileBytes)
        return { NewEmptyRoot(), false };
    // One byte more than accepted tells an oversized file from one of exactly the limit.
    juce::MemoryBlock bytes;
    const size_t got = in.readIntoMemoryBlock(bytes, (ssize_t) SettingsFile::kMaxFileBytes + 1);
    if (in.getStatus().failed() || got > SettingsFile::kMaxFileBytes)
        return { NewEmptyRoot(), false };
    return ParseBytes(bytes.getData(), got);
}

juce::XmlElement* FirstDefaultsChild(juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName() == EffectDefaults::kDefaultsTag)
            return child;
    return nullptr;
}
} // namespace

juce::File SettingsFile::SettingsFilePath()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile(kFolderName)
        .getChildFile(kFileName);
}

std::unique_ptr<juce::XmlElement> SettingsFile::ParseSettingsRoot(const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes > kMaxFileBytes)
        return NewEmptyRoot();
    return ParseBytes(data, numBytes).root;
}

std::unique_ptr<juce::XmlElement> SettingsFile::LoadSettingsRoot()
{
    return Load().root;
}

bool SettingsFile::SaveSettingsRoot(const juce::XmlElement* root)
{
    if (root == nullptr)
        return false;
    const juce::File file = SettingsFilePath();
    if (file.getParentDirectory().createDirectory().failed())
        return false;
    const std::string path = file.getFullPathName().toStdString();
    AtomicFileWriter::RemoveLeftovers(path);
    const juce::String text = root->toString(juce::XmlElement::TextFormat());
    return AtomicFileWriter::Replace(path, std::string_view(text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

int SettingsFile::ReadDefaultSize(const juce::XmlElement* root)
{
    if (root == nullptr || !root->hasAttribute(kSizeAttribute))
        return 0;
    return std::clamp(XmlNumberText::ReadInt(root->getStringAttribute(kSizeAttribute).toStdString()), 0, kMaxSizeIndex);
}

EffectDefaults SettingsFile::LoadDefaults()
{
    EffectDefaults d;
    const auto root = LoadSettingsRoot();
    EffectDefaults::ReadDefaults(root.get(), d);
    return d;
}

int SettingsFile::LoadDefaultSize()
{
    const auto root = LoadSettingsRoot();
    return ReadDefaultSize(root.get());
}

bool SettingsFile::SaveCurrentAsDefaults(const IPlugBase& effect, const EditorOptionValues& options)
{
    return SaveCurrentAsDefaults(EffectDefaults::CaptureDefaults(&effect, options));
}

bool SettingsFile::SaveCurrentAsDefaults(const EffectDefaults& d)
{
    const LoadedRoot loaded = Load();
    if (!loaded.mayReplace)
        return false;
    auto e = EffectDefaults::BuildDefaultsElement(d);
    if (juce::XmlElement* old = FirstDefaultsChild(*loaded.root))
        loaded.root->replaceChildElement(old, e.release());
    else
        loaded.root->addChildElement(e.release());
    return SaveSettingsRoot(loaded.root.get());
}

bool SettingsFile::ResetFactoryDefaults()
{
    const LoadedRoot loaded = Load();
    if (!loaded.mayReplace)
        return false;
    while (juce::XmlElement* old = FirstDefaultsChild(*loaded.root))
        loaded.root->removeChildElement(old, true);
    return SaveSettingsRoot(loaded.root.get());
}

bool SettingsFile::SaveDefaultSize(int sizeIndex)
{
    const LoadedRoot loaded = Load();
    if (!loaded.mayReplace)
        return false;
    loaded.root->setAttribute(kSizeAttribute, sizeIndex);
    return SaveSettingsRoot(loaded.root.get());
}
