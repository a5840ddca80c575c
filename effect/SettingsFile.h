// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings file "parvelsettings.xml" in the folder "wexo" of the user's
// application-data folder, shared by every instance of both deliverables. It is read when an
// instance is constructed and rewritten whole by the three menu commands that store defaults;
// nothing keeps it open and no lock guards it: the last writer wins, and writing through a
// temporary file that then replaces the old one keeps the file whole.
//
// All operations run on the user-interface thread (or the constructing thread). Reading failures
// give an empty root. Writing replaces the file as a whole or not at all (AtomicFileWriter), and
// the saving commands report whether the file now holds what they stored. Each of them creates
// the "wexo" folder first, so storing defaults works on a machine where nothing was saved before.
//
// The file is read as the XML library reads a file (UTF-16 after a byte-order mark, UTF-8, else
// Windows-1252), with whatever markup a hand-edited file may hold, and with nothing expanded or
// nested without bound. A saving command rewrites the file only from what it could read: a file
// it cannot read at all (no permission, a read error, far too large, beyond the reader's limits)
// is left alone and the command fails, so defaults it holds are never replaced by fewer.
#pragma once

#include "EffectDefaults.h"

#include <cstddef>
#include <memory>

namespace juce
{
class File;
class XmlElement;
}

class SettingsFile
{
public:
    static constexpr const char* kFolderName = "wexo";
    static constexpr const char* kFileName = "parvelsettings.xml";
    static constexpr const char* kRootTag = "PARVEL";
    static constexpr const char* kSizeAttribute = "size";
    static constexpr int kMaxSizeIndex = 2;

    // Limits of the reader. The file this system writes is about 1 KB with 2 elements and 42
    // attributes; a file beyond these is not read (and not replaced by a saving command).
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxTags = 256;
    static constexpr int kMaxAttributes = 1024;

    // The user's application-data folder, then "wexo", then "parvelsettings.xml".
    static juce::File SettingsFilePath();

    // The user's application-data folder: ~/.config on Linux (from HOME); on Windows %APPDATA%,
    // or the shell's CSIDL_APPDATA folder when APPDATA holds no absolute path.
    static juce::File UserAppDataFolder();

    // The parsed document element of the settings file, owned by the caller; a new empty
    // "PARVEL" element when the file is missing, unreadable, too large or not well-formed XML.
    static std::unique_ptr<juce::XmlElement> LoadSettingsRoot();

    // The same for the file's bytes, without touching the disk.
    static std::unique_ptr<juce::XmlElement> ParseSettingsRoot(const void* data, size_t numBytes);

    // Creates the "wexo" folder (and any missing parents) and writes root to the settings file
    // with the XML declaration, two-space indentation, attributes wrapped after 60 characters and
    // CR LF line ends, first removing temporary files that killed writers left. Does nothing for
    // a null root. Returns whether the file was replaced; on false the old file is untouched.
    static bool SaveSettingsRoot(const juce::XmlElement* root);

    // The default editor size index held by root's "size" attribute, clamped to 0..2; 0 when
    // root is null or has no such attribute.
    static int ReadDefaultSize(const juce::XmlElement* root);

    // What a new instance starts from: factory values overwritten by the file's DEFAULTS, and the
    // file's default size.
    static EffectDefaults LoadDefaults();
    static int LoadDefaultSize();

    // The saving commands return whether the file now holds what they stored.
    // "Set Current Parameters as Default": the effect's parameters and options replace the
    // first DEFAULTS element in its place (or are appended); the rest of the file stays.
    static bool SaveCurrentAsDefaults(const IPlugBase& effect, const EditorOptionValues& options);
    static bool SaveCurrentAsDefaults(const EffectDefaults& d);

    // "Reset Factory Default Parameters": every DEFAULTS element goes; the size and any other
    // content stay.
    static bool ResetFactoryDefaults();

    // "Set Current Size as Default Size": root's "size" attribute becomes sizeIndex.
    static bool SaveDefaultSize(int sizeIndex);
};
