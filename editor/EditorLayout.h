// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's three sizes, the grid its controls sit on and the artwork of each size. Every
// position comes from one grid of the 1.0 layout scaled by s: S(v) = int(s · v + 0.5), computed
// in single precision.
#pragma once

namespace EditorLayout
{
constexpr int kNumSizes = 3;

// Size index 0, 1, 2: "Tiny" 204 × 379 at scale 1.0, "Large" 306 × 569 at 1.5, "Huge" 408 × 758
// at 2.0. Every index other than 0 and 1 counts as 2.
constexpr float ScaleFor(int sizeIdx) { return sizeIdx == 0 ? 1.0f : sizeIdx == 1 ? 1.5f : 2.0f; }
constexpr int EditorWidthFor(int sizeIdx) { return sizeIdx == 0 ? 204 : sizeIdx == 1 ? 306 : 408; }
constexpr int EditorHeightFor(int sizeIdx) { return sizeIdx == 0 ? 379 : sizeIdx == 1 ? 569 : 758; }
constexpr const char* SizeName(int sizeIdx) { return sizeIdx == 0 ? "Tiny" : sizeIdx == 1 ? "Large" : "Huge"; }

constexpr int kNumColumns = 9;
constexpr int kNumRows = 12;
constexpr int kColumns[kNumColumns] = {12, 15, 60, 63, 85, 108, 111, 156, 159};
constexpr int kRows[kNumRows] = {120, 141, 172, 189, 220, 237, 268, 281, 303, 315, 346, 360};

// A length of the 1.0 layout at scale s.
constexpr int Scaled(float s, float v) { return (int) (s * v + 0.5f); }
constexpr int GridX(float s, int i) { return Scaled(s, (float) kColumns[i]); }
constexpr int GridY(float s, int i) { return Scaled(s, (float) kRows[i]); }
// The number displays' height, truncated: 10, 15, 20.
constexpr int NumberHeight(float s) { return (int) (s * 10.0f); }

// The seventeen images, each in the three sizes.
enum Image
{
    kBackground,
    kRed,
    kYellow,
    kGreen,
    kBlue,
    kGrey,
    kLoCutOrder,
    kHiCutOrder,
    kLowButton,
    kLoMidButton,
    kHiMidButton,
    kHighButton,
    kHpButton,
    kLpButton,
    kSizeButton,
    kFont,
    kShelfSwitch,
    kNumImages
};

struct ImageInfo
{
    int ids[kNumSizes];
    const char* names[kNumSizes];
    int frames;
};

constexpr ImageInfo kImages[kNumImages] = {
    {{101, 102, 103},
     {"resources/gui/Background_1-0.png", "resources/gui/Background_1-5.png", "resources/gui/Background_2-0.png"},
     1},
    {{108, 113, 118}, {"resources/gui/red.png", "resources/gui/red_1-5.png", "resources/gui/red_2-0.png"}, 240},
    {{109, 114, 119},
     {"resources/gui/yellow.png", "resources/gui/yellow_1-5.png", "resources/gui/yellow_2-0.png"},
     240},
    {{106, 111, 116}, {"resources/gui/green.png", "resources/gui/green_1-5.png", "resources/gui/green_2-0.png"}, 240},
    {{105, 110, 115}, {"resources/gui/blue.png", "resources/gui/blue_1-5.png", "resources/gui/blue_2-0.png"}, 240},
    {{107, 112, 117}, {"resources/gui/grey.png", "resources/gui/grey_1-5.png", "resources/gui/grey_2-0.png"}, 240},
    {{120, 121, 122},
     {"resources/gui/locutorder.png", "resources/gui/locutorder_1-5.png", "resources/gui/locutorder_2-0.png"},
     8},
    {{123, 124, 125},
     {"resources/gui/hicutorder.png", "resources/gui/hicutorder_1-5.png", "resources/gui/hicutorder_2-0.png"},
     8},
    {{126, 127, 128},
     {"resources/gui/lowbutton.png", "resources/gui/lowbutton_1-5.png", "resources/gui/lowbutton_2-0.png"},
     2},
    {{129, 130, 131},
     {"resources/gui/lomidbutton.png", "resources/gui/lomidbutton_1-5.png", "resources/gui/lomidbutton_2-0.png"},
     2},
    {{132, 133, 134},
     {"resources/gui/himidbutton.png", "resources/gui/himidbutton_1-5.png", "resources/gui/himidbutton_2-0.png"},
     2},
    {{135, 136, 137},
     {"resources/gui/highbutton.png", "resources/gui/highbutton_1-5.png", "resources/gui/highbutton_2-0.png"},
     2},
    {{138, 139, 140},
     {"resources/gui/hpbutton.png", "resources/gui/hpbutton_1-5.png", "resources/gui/hpbutton_2-0.png"},
     2},
    {{141, 142, 143},
     {"resources/gui/lpbutton.png", "resources/gui/lpbutton_1-5.png", "resources/gui/lpbutton_2-0.png"},
     2},
    {{144, 145, 146},
     {"resources/gui/sizebutton.png", "resources/gui/sizebutton_1-5.png", "resources/gui/sizebutton_2-0.png"},
     3},
    {{147, 148, 149}, {"resources/gui/font.png", "resources/gui/font_1-5.png", "resources/gui/font_2-0.png"}, 13},
    {{150, 151, 152},
     {"resources/gui/shelfswitch.png", "resources/gui/shelfswitch_1-5.png", "resources/gui/shelfswitch_2-0.png"},
     2},
};

// The size index of sizeIdx as the helpers read it (0, 1, or 2 for anything else).
constexpr int SizeSlot(int sizeIdx) { return sizeIdx == 0 ? 0 : sizeIdx == 1 ? 1 : 2; }
} // namespace EditorLayout
