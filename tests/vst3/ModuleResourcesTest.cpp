// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: each deliverable DLL of the build (the VST3 module; on x86-64 also the VST2
// plug-in) carries every image of the artwork list as a resource of type "PNG" under its id,
// byte for byte the committed file, found through the module handle the loader gives and
// decoded by the raster library.
#include "RResource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The "<id> <file>" lines of the artwork list.
std::vector<std::pair<int, std::string>> ArtworkList()
{
    std::vector<std::pair<int, std::string>> entries;
    std::ifstream in(PARVEL_GUI_DIR "/resources.txt");
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        int id = 0;
        std::string file;
        if (line.empty() || line[0] == '#' || !(fields >> id >> file))
            continue;
        entries.emplace_back(id, file);
    }
    return entries;
}

BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR, LONG_PTR count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
} // namespace

TEST(ModuleResources, EveryDeliverableCarriesTheWholeArtwork)
{
    const auto entries = ArtworkList();
    ASSERT_EQ(entries.size(), 51u) << "17 images at three scales";
    for (const char* path : {PARVEL_RESOURCE_MODULES})
    {
        SCOPED_TRACE(path);
        HMODULE module = LoadLibraryA(path);
        ASSERT_NE(module, nullptr);
        int count = 0;
        EnumResourceNamesW(module, L"PNG", CountName, reinterpret_cast<LONG_PTR>(&count));
        EXPECT_EQ(count, (int) entries.size()) << "no other PNG resources";
        for (const auto& [id, file] : entries)
        {
            std::ifstream in(std::string(PARVEL_GUI_DIR "/") + file, std::ios::binary);
            const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const void* data = nullptr;
            size_t size = 0;
            ASSERT_TRUE(RFindResource(module, id, data, size)) << id << " " << file;
            EXPECT_EQ(std::string(static_cast<const char*>(data), size), expected) << id << " " << file;
            EXPECT_TRUE(RLoadPngResource(module, id, file.c_str())) << id << " " << file << " decodes";
        }
        FreeLibrary(module);
    }
}
