// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFile.h"

#include "AtomicFileWriter.h"
#include "TextEncoding.h"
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
    const std::string text = TextEncoding::DecodeFileText(data, numBytes);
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

// A saving command: the file as read, changed, written back; nothing when the file could not be
// read, since it may hold defaults the command would drop.
template <typename Change>
bool Rewrite(const Change& change)
{
    const LoadedRoot loaded = Load();
    if (!loaded.mayReplace)
        return false;
    change(*loaded.root);
    return SettingsFile::SaveSettingsRoot(loaded.root.get());
}
} // namespace

juce::File SettingsFile::SettingsFilePath()
{
    return UserAppDataFolder().getChildFile(kFolderName).getChildFile(kFileName);
}

juce::File SettingsFile::UserAppDataFolder()
{
#if defined(_WIN32)
    // Windows sets APPDATA in every user's environment to the shell's roaming application-data
    // folder; it is read first, as Linux reads HOME, so a process can be given a folder of its own.
    const juce::String appData = juce::SystemStats::getEnvironmentVariable("APPDATA", {});
    if (juce::File::isAbsolutePath(appData))
        return juce::File(appData);
#endif
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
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
    // A folder in the file's place stays: some systems' file replacement (wine's ReplaceFile)
    // would move it aside, with everything in it, and report success.
    if (file.isDirectory() || file.getParentDirectory().createDirectory().failed())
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
    return Rewrite([&d](juce::XmlElement& root) {
        auto e = EffectDefaults::BuildDefaultsElement(d);
        if (juce::XmlElement* old = FirstDefaultsChild(root))
            root.replaceChildElement(old, e.release());
        else
            root.addChildElement(e.release());
    });
}

bool SettingsFile::ResetFactoryDefaults()
{
    return Rewrite([](juce::XmlElement& root) {
        while (juce::XmlElement* old = FirstDefaultsChild(root))
            root.removeChildElement(old, true);
    });
}

bool SettingsFile::SaveDefaultSize(int sizeIndex)
{
    return Rewrite([sizeIndex](juce::XmlElement& root) { root.setAttribute(kSizeAttribute, sizeIndex); });
}
