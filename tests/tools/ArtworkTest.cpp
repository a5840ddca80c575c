// SPDX-License-Identifier: GPL-3.0-or-later
// The committed editor images: the sizes and frame counts the editor expects, frames that read
// the same whichever way the frame offset is rounded, and a generator run that reproduces every
// file byte for byte.
#include "RunCommand.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One row per committed image: how many frames its strip holds and the size of the whole strip at
// each scale, in the order 1.0, 1.5, 2.0 that FileName's scale index 0, 1, 2 follows.
struct ImageSize
{
    const char* name;
    int frames;
    // One frame's height is the strip height over the frame count when it divides evenly: red at
    // 1.5 is 10080 / 240 = 42 rows, the same as its width.
    int width[3], height[3]; // the whole strip at 1.0, 1.5, 2.0
};

// Every test walks this table at all three scales, so an entry here needs three committed files
// and a generator that writes them.
const ImageSize kImages[] = {
    {"Background", 1, {204, 306, 408}, {379, 569, 758}},
    {"red", 240, {28, 42, 56}, {6720, 10080, 13440}},
    {"yellow", 240, {28, 42, 56}, {6720, 10080, 13440}},
    {"green", 240, {28, 42, 56}, {6720, 10080, 13440}},
    {"blue", 240, {28, 42, 56}, {6720, 10080, 13440}},
    {"grey", 240, {28, 42, 56}, {6720, 10080, 13440}},
    {"locutorder", 8, {28, 42, 56}, {224, 336, 448}},
    {"hicutorder", 8, {28, 42, 56}, {224, 336, 448}},
    {"lowbutton", 2, {34, 51, 68}, {26, 39, 52}},
    {"lomidbutton", 2, {34, 51, 68}, {26, 39, 52}},
    {"himidbutton", 2, {34, 51, 68}, {26, 39, 52}},
    {"highbutton", 2, {34, 51, 68}, {26, 39, 52}},
    {"hpbutton", 2, {34, 51, 68}, {26, 39, 52}},
    {"lpbutton", 2, {34, 51, 68}, {26, 39, 52}},
    {"sizebutton", 3, {34, 51, 68}, {39, 59, 78}},
    {"font", 13, {5, 8, 10}, {91, 143, 182}},
    {"shelfswitch", 2, {34, 51, 68}, {24, 36, 48}},
};

// scale must be 0 to 2, as it indexes suffix. Background carries its suffix at every scale, the
// others drop it at scale 0: ("red", 0) gives "red.png", ("red", 2) gives "red_2-0.png",
// ("Background", 0) gives "Background_1-0.png".
std::string FileName(const ImageSize& image, int scale)
{
    const char* suffix[] = {"_1-0", "_1-5", "_2-0"};
    const std::string name = image.name;
    if (name == "Background" || scale > 0)
        return name + suffix[scale] + ".png";
    return name + ".png";
}

// A file that cannot be opened yields an empty vector, which ReadHeader answers with an all-zero
// Header and the byte comparison reports as a difference.
std::vector<char> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels as libpng's RGBA output: four bytes each, rows packed one after another, alpha the fourth
// byte of each pixel.
struct Decoded
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int Alpha(int x, int y) const { return rgba[((size_t) y * width + x) * 4 + 3]; }
};

// Uses libpng's simplified API. The format is set after begin_read so libpng converts whatever the
// file stores into 8-bit RGBA, and PNG_IMAGE_SIZE is taken after that so the buffer fits four
// bytes per pixel; a row stride of 0 asks for packed rows. Returns false when the file cannot be
// read or decoded.
bool Decode(const fs::path& path, Decoded& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = (int) image.width;
    out.height = (int) image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

// Width, height, bit depth, colour type and interlace method from the IHDR chunk.
struct Header
{
    int width = 0, height = 0, depth = 0, colourType = 0, interlace = 0;
};

// A PNG opens with an 8-byte signature, then the first chunk's 4-byte length and its 4-byte type
// at offset 12; IHDR's data follows at 16: width and height as big-endian 32-bit words, depth at
// 24, colour type at 25, interlace at 28. 33 bytes reach through that chunk's CRC.
Header ReadHeader(const std::vector<char>& bytes)
{
    auto u32 = [&](size_t at) {
        return (int) (((unsigned char) bytes[at] << 24) | ((unsigned char) bytes[at + 1] << 16) |
                      ((unsigned char) bytes[at + 2] << 8) | (unsigned char) bytes[at + 3]);
    };
    Header h;
    // Too short, or a first chunk other than IHDR, gives the zero Header, which then fails every
    // size check in the test.
    if (bytes.size() < 33 || std::string(bytes.data() + 12, 4) != "IHDR")
        return h;
    h.width = u32(16);
    h.height = u32(20);
    h.depth = (unsigned char) bytes[24];
    h.colourType = (unsigned char) bytes[25];
    h.interlace = (unsigned char) bytes[28];
    return h;
}

// PARVEL_GUI_DIR comes from the build and names the directory holding the committed images.
const fs::path kGui = PARVEL_GUI_DIR;

TEST(Artwork, EveryCommittedImageHasItsStripSizeAsRgba)
{
    for (const ImageSize& image : kImages)
        for (int scale = 0; scale < 3; ++scale) {
            const std::string file = FileName(image, scale);
            const Header h = ReadHeader(ReadFile(kGui / file));
            EXPECT_EQ(h.width, image.width[scale]) << file;
            EXPECT_EQ(h.height, image.height[scale]) << file;
            EXPECT_EQ(h.depth, 8) << file;
            // In PNG's numbering colour type 6 is truecolour with alpha, and interlace method 0
            // means no interlacing.
            EXPECT_EQ(h.colourType, 6) << file << " is not RGBA";
            EXPECT_EQ(h.interlace, 0) << file;
        }
}

// The editor finds frame i (from 0) of n in a strip H rows high at (int) (H * i / n + 0.5), which
// reads as H * i / n in floating point or in integers; a simpler rule takes i * (H / n). Rows that
// not every reading shows within the frame are left transparent, and every frame has content
// that differs from the frame before it.
TEST(Artwork, FramesReadTheSameUnderEveryFrameOffsetRuleAndAllDiffer)
{
    for (const ImageSize& image : kImages)
        for (int scale = 0; scale < 3; ++scale) {
            const std::string file = FileName(image, scale);
            Decoded d;
            ASSERT_TRUE(Decode(kGui / file, d)) << file;
            const int n = image.frames, h = d.height / n;
            std::vector<bool> shownByAll(d.height, false);
            for (int i = 0; i < n; ++i) {
                // a, b and c are frame i's first row under the rounded, truncated and i * h rules;
                // rows from the latest start up to the earliest start plus h lie inside frame i
                // under all three. Sizebutton at 1.5 (59 rows, 3 frames, h = 19): frame 1 gives a
                // = 20, b = c = 19, so rows 20 to 37 count, and rows 19, 38, 57 and 58 fall in no
                // span and must be transparent.
                const int a = (int) ((double) d.height * i / n + 0.5), b = d.height * i / n, c = i * h;
                for (int y = std::max({a, b, c}); y < std::min({a, b, c}) + h; ++y)
                    shownByAll[y] = true;
            }
            for (int y = 0; y < d.height; ++y) {
                if (shownByAll[y])
                    continue;
                for (int x = 0; x < d.width; ++x)
                    ASSERT_EQ(d.Alpha(x, y), 0) << file << " has content at (" << x << ", " << y
                                                << "), a row not every reading of the frame offset shows";
            }
            // The checks below take frame i at i * h, each frame being width * h pixels of four
            // bytes.
            const size_t frameBytes = (size_t) d.width * h * 4;
            for (int i = 0; i < n; ++i) {
                const auto* frame = d.rgba.data() + (size_t) i * frameBytes;
                bool content = false;
                // Starts at byte 3, the first alpha, and steps one pixel at a time until a visible
                // one turns up.
                for (size_t k = 3; k < frameBytes && !content; k += 4)
                    content = frame[k] != 0;
                EXPECT_TRUE(content) << file << " frame " << i << " is empty";
                if (i > 0) {
                    // frame - frameBytes is the previous frame; the comparison covers colour and
                    // alpha alike.
                    EXPECT_FALSE(std::equal(frame, frame + frameBytes, frame - frameBytes))
                        << file << " frame " << i << " repeats frame " << i - 1;
                }
            }
        }
}

TEST(Artwork, GeneratorReproducesTheCommittedFilesByteForByte)
{
    const fs::path out = fs::path(PARVEL_TEST_WORK_DIR) / "regenerated";
    // Cleared first so files left by an earlier run cannot stand in for ones this run fails to
    // write.
    fs::remove_all(out);
    // Both paths are quoted so spaces survive the shell on Linux and the CreateProcess line on
    // Windows.
    const std::string command = std::string("\"") + PARVEL_ARTWORK_TOOL + "\" \"" + out.string() + "\"";
    std::string log;
    ASSERT_EQ(RunCommand(command, &log), 0) << command << "\n" << log;

    // Three sets catch a missing or extra file on either side: the names kImages expects, the
    // names the generator wrote, and every .png committed.
    std::set<std::string> expected, written, committed;
    for (const ImageSize& image : kImages)
        for (int scale = 0; scale < 3; ++scale)
            expected.insert(FileName(image, scale));
    for (const auto& entry : fs::directory_iterator(out))
        written.insert(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(kGui))
        if (entry.path().extension() == ".png")
            committed.insert(entry.path().filename().string());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(committed, expected);
    for (const std::string& file : expected)
        EXPECT_TRUE(ReadFile(out / file) == ReadFile(kGui / file)) << file << " differs from the generator's output";
}

} // namespace
