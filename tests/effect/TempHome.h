// SPDX-License-Identifier: GPL-3.0-or-later
// Points the user's application-data folder, where the settings file lives, at a fresh temporary
// directory for one scope, so that no test reads or writes the user's files. The directory and
// everything in it go when the scope ends, and the variable that named the folder is restored:
// HOME on Linux (the folder is HOME/.config), APPDATA on Windows (the folder itself).
#pragma once

#include "SettingsFile.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

class TempHome
{
public:
    TempHome()
    {
#if defined(_WIN32)
        // Test programs run side by side: the directory is made under a name of this process,
        // and CreateDirectoryW (which fails on an existing one) decides, so none is shared.
        const std::wstring temp =
            juce::File::getSpecialLocation(juce::File::tempDirectory).getFullPathName().toWideCharPointer();
        std::wstring dir;
        for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt)
        {
            const std::wstring candidate = temp + L"\\parvel-home-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                + std::to_wstring(attempt);
            if (CreateDirectoryW(candidate.c_str(), nullptr))
                dir = candidate;
        }
        if (!dir.empty())
            path = juce::String(dir.c_str()).toStdString();
        wchar_t saved[32768];
        const DWORD n = GetEnvironmentVariableW(kVariable, saved, 32768);
        if (n > 0 && n < 32768)
            savedHome = std::wstring(saved, n);
        // Never empty, even when no folder could be made: an empty APPDATA would send the settings
        // to the user's own folder.
        if (dir.empty())
            dir = temp + L"\\parvel-home-unavailable";
        SetEnvironmentVariableW(kVariable, dir.c_str());
#else
        if (const char* home = std::getenv(kVariable))
            savedHome = home;
        char pattern[] = "/tmp/parvel-home-XXXXXX";
        if (const char* dir = mkdtemp(pattern))
            path = dir;
        setenv(kVariable, path.c_str(), 1);
#endif
    }

    ~TempHome()
    {
        if (! path.empty())
            juce::File(path).deleteRecursively();
#if defined(_WIN32)
        SetEnvironmentVariableW(kVariable, savedHome ? savedHome->c_str() : nullptr);
#else
        if (savedHome)
            setenv(kVariable, savedHome->c_str(), 1);
        else
            unsetenv(kVariable);
#endif
    }

    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // Writes text as the settings file, creating its folder.
    void WriteSettings(const std::string& text) const
    {
        const juce::File file = SettingsFile::SettingsFilePath();
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
    }

    // The temporary directory; empty when none could be made.
    const std::string& Path() const { return path; }

    // The application-data folder while this scope lasts.
    std::string AppDataFolder() const
    {
#if defined(_WIN32)
        return path;
#else
        return path + "/.config";
#endif
    }

private:
#if defined(_WIN32)
    static constexpr const wchar_t* kVariable = L"APPDATA";
    std::optional<std::wstring> savedHome;
#else
    static constexpr const char* kVariable = "HOME";
    std::optional<std::string> savedHome;
#endif
    std::string path;
};
