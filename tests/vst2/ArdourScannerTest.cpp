// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in in Ardour's VST2 scanner for Linux plug-ins, when Ardour is installed: it loads the
// plug-in, reads its record and names and writes its cache entry. Linux only.
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <glob.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string kWork = PARVEL_TEST_WORK_DIR;

std::vector<std::string> Glob(const std::string& pattern)
{
    std::vector<std::string> paths;
    glob_t found{};
    if (::glob(pattern.c_str(), 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i)
            paths.emplace_back(found.gl_pathv[i]);
    ::globfree(&found);
    return paths;
}
} // namespace

// Ardour's VST2 scanner loads the plug-in, reads its record and names and writes its cache entry.
TEST(Vst2Hosts, ArdourScannerIndexesThePlugin)
{
    std::vector<std::string> scanners = Glob("/usr/lib/ardour*/ardour-vst-scanner");
    for (const std::string& other : Glob("/usr/lib/ardour*/ardour*-lxvst-scanner"))
        scanners.push_back(other);
    if (scanners.empty())
        GTEST_SKIP() << "Ardour's VST2 scanner is not installed";
#ifdef PARVEL_SANITIZED_PLUGIN
    GTEST_SKIP() << "a plug-in built with a sanitizer loads only in hosts built with it";
#endif
    const std::string scanner = scanners.front();
    const std::string libraries = scanner.substr(0, scanner.rfind('/'));
    const std::string home = kWork + "/ardour-home";
    ASSERT_EQ(RunCommand("rm -rf '" + home + "' && mkdir -p '" + home + "'"), 0);

    std::string log;
    ASSERT_EQ(RunCommand("HOME='" + home + "' LD_LIBRARY_PATH='" + libraries + "' '" + scanner + "' -f '" +
                      PARVEL_VST2_PLUGIN + "'",
                  &log),
              0)
        << log;
    const std::vector<std::string> caches = Glob(home + "/.cache/ardour*/vst/*.v2i");
    ASSERT_EQ(caches.size(), 1u) << log;
    std::ifstream file(caches.front());
    std::stringstream text;
    text << file.rdbuf();
    const std::string cache = text.str();
    for (const char* expected : {"id=\"1348563574\"", "name=\"Parvel\"", "creator=\"wexo\"", "category=\"Effect\"",
                                 "n_inputs=\"2\"", "n_outputs=\"2\"", "n_midi_inputs=\"0\"", "is_instrument=\"0\"",
                                 "can_process_replace=\"1\"", "has_editor=\"0\""})
        EXPECT_NE(cache.find(expected), std::string::npos) << expected << " in\n" << cache;
}
