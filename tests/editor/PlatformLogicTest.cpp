// SPDX-License-Identifier: GPL-3.0-or-later
#include "IParamSpec.h"
#include "IPopupMenu.h"
#include "PlatformLogic.h"

#include <gtest/gtest.h>

using namespace PlatformLogic;

TEST(PlatformLogic, WheelDeltasBecomeWholeNotchesTruncatedTowardZero)
{
    // 120 per notch, truncated toward zero: 119 and -119 give 0, and 250 gives 2, not 2.08 rounded
    // up.
    const std::pair<int, int> cases[] = {{120, 1}, {240, 2}, {119, 0}, {-119, 0}, {-120, -1}, {-360, -3}, {250, 2}};
    for (auto [delta, notches] : cases)
        EXPECT_EQ(WheelNotches(delta), notches) << "delta " << delta;
}

TEST(PlatformLogic, VirtualKeysMapToKeyCodes)
{
    // '0' to '9' map to 5 to 14 and 'A' to 'Z' to 15 to 40 in a row; lowercase letters and
    // unlisted keys give KEY_NONE.
    const std::pair<int, int> cases[] = {{0x20, KEY_SPACE},      {0x26, KEY_UPARROW}, {0x28, KEY_DOWNARROW},
                                         {0x25, KEY_LEFTARROW},  {0x27, KEY_RIGHTARROW}, {'0', 5},
                                         {'9', 14},              {'A', 15},           {'Z', 40},
                                         {0x0D, KEY_NONE},       {'a', KEY_NONE},     {0x70, KEY_NONE}};
    for (auto [vk, code] : cases)
        EXPECT_EQ(KeyCodeFromVirtualKey(vk), code) << "virtual key " << vk;
}

TEST(PlatformLogic, MouseKeysComeFromTheMessageFlags)
{
    // Flags 0x1|0x4 give L and S, 0x2|0x8 give R and C, and the bool argument alone sets A.
    const IMouseKeys k = MouseKeysFromFlags(0x1 | 0x4, true);
    EXPECT_TRUE(k.L && k.S && k.A);
    EXPECT_FALSE(k.R || k.C);
    EXPECT_TRUE(MouseKeysFromFlags(0x2 | 0x8, false).R);
    EXPECT_TRUE(MouseKeysFromFlags(0x2 | 0x8, false).C);
}

TEST(PlatformLogic, TheTextFieldFilterFollowsTheParameterKind)
{
    // Four kinds cover the filter's cases: a bool, an int, a plain double and a double with a
    // unit, shape and text parser.
    IParamSpec onOff, order, gain, freq;
    onOff.DefineBool("On", false);
    order.DefineInt("Order", 0, 0, 7);
    gain.DefineDouble("Gain", 0, -24, 24, 0.1);
    freq.DefineDouble("Freq", 1000, 20, 20000, 1, "Hz", 2);
    freq.textParser = [](const char*) { return 0.0; };

    struct Case
    {
        const IParamSpec* param;
        const char* accepted;
        const char* swallowed;
    } cases[] = {
        {&onOff, "0123456789+-\b", ".kK,aZ ="},
        {&order, "0123456789+-\b", ".kK,e "},
        {&gain, "0123456789+-.\b", "kK,e "},
        {&freq, "0123456789+-.kK,\b", "xe H"},
        {nullptr, "abc .,k\r", ""},
    };
    for (const Case& c : cases)
    {
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_TRUE(TextEntryAccepts(c.param, (unsigned char) *p)) << "'" << *p << "' should pass";
        for (const char* p = c.swallowed; *p; ++p)
            EXPECT_FALSE(TextEntryAccepts(c.param, (unsigned char) *p)) << "'" << *p << "' should be swallowed";
    }
}

TEST(PlatformLogic, TextEntryStatesDecideWhatTheTimerTickDoes)
{
    using M = TextEntryMachine;
    M m;
    // With no entry open, each tick draws; an opened field keeps drawing until it gains focus.
    EXPECT_EQ(m.OnTick(), M::Tick::Draw) << "no entry open";
    m.Open();
    EXPECT_EQ(m.OnTick(), M::Tick::Draw);
    m.FocusGained();
    // Once focused, the field is in kOpen and the tick returns Skip, both right after focus and
    // after a redraw.
    EXPECT_EQ(m.OnTick(), M::Tick::Skip);
    EXPECT_EQ(m.state, M::kOpen);
    m.Redrawn();
    EXPECT_EQ(m.OnTick(), M::Tick::Skip) << "every second tick draws while the field is open";

    // Each closing event sets a commit or cancel state, and the next tick then returns Finish.
    // Only EditorButtonDown depends on focus: it commits an unfocused field and cancels a focused
    // one.
    struct Case
    {
        // A pointer to a member function, called below through .*, so one loop drives every event.
        void (M::*event)();
        bool focused;
        int state;
    } cases[] = {{&M::Enter, false, M::kCommit},           {&M::Escape, false, M::kCancel},
                 {&M::FocusLost, false, M::kCommit},       {&M::Wheel, false, M::kCancel},
                 {&M::EditorButtonDown, false, M::kCommit}, {&M::EditorButtonDown, true, M::kCancel}};
    for (const Case& c : cases)
    {
        M e;
        e.Open();
        if (c.focused)
            e.FocusGained();
        (e.*c.event)();
        EXPECT_EQ(e.state, c.state);
        EXPECT_EQ(e.OnTick(), M::Tick::Finish);
    }
}

TEST(PlatformLogic, MenuCommandsAreNumberedOverTheTreeDepthFirstFromZero)
{
    IPopupMenuTree tree(new IPopupMenu);
    IPopupMenu* top = tree.Top();
    auto* sizes = new IPopupMenu;
    auto* deeper = new IPopupMenu;
    auto* view = new IPopupMenu;
    top->AddItem("First");                   // 0
    top->AddSubmenu("Size", sizes);          // 1 -> 4..6
    top->AddSeparator();                     // 2
    top->AddSubmenu("View", view);           // 3 -> 9..10
    sizes->AddItem("Tiny");                  // 4
    sizes->AddSubmenu("More", deeper);       // 5 -> 7..8
    sizes->AddItem("Huge", kMenuChecked);    // 6
    deeper->AddItem("A");                    // 7
    deeper->AddItem("B", kMenuDisabled);     // 8
    view->AddItem("Range", kMenuTitle);      // 9
    view->AddItem("12 dB");                  // 10

    // Numbering lists all of a menu's items first and then walks each submenu in the order it
    // appears. That puts Size's items (4 to 6) before its inner More (7 and 8), and View last (9
    // and 10). Each entry records the owning menu and the item's index within it.
    const std::vector<MenuCommand> ids = NumberMenuCommands(top);
    ASSERT_EQ(ids.size(), 11u);
    const std::pair<IPopupMenu*, int> expected[] = {{top, 0},   {top, 1},   {top, 2},    {top, 3},
                                                    {sizes, 0}, {sizes, 1}, {sizes, 2},  {deeper, 0},
                                                    {deeper, 1}, {view, 0}, {view, 1}};
    for (size_t id = 0; id < ids.size(); ++id)
    {
        EXPECT_EQ(ids[id].menu, expected[id].first) << "id " << id;
        EXPECT_EQ(ids[id].item, expected[id].second) << "id " << id;
    }

    // Choosing a number marks the item as chosen in its own menu and returns that menu, so id 0 is
    // valid and not a sentinel.
    EXPECT_EQ(ChooseMenuCommand(ids, 0), top) << "id 0 can be chosen";
    EXPECT_EQ(top->ChosenIdx(), 0);
    EXPECT_EQ(ChooseMenuCommand(ids, 6), sizes);
    EXPECT_EQ(sizes->ChosenIdx(), 2);
    // Submenu parents, separators, disabled items, titles and ids outside 0 to 10 all return
    // nullptr.
    for (int unchoosable : {1, 2, 8, 9, 11, -1})
        EXPECT_EQ(ChooseMenuCommand(ids, unchoosable), nullptr) << "id " << unchoosable;

    // Lookup follows a "/" path and returns the number even for items that cannot be chosen (the
    // title 9 and the submenu 1); a missing path gives -1.
    EXPECT_EQ(FindMenuCommand(top, "Size/More/A"), 7);
    EXPECT_EQ(FindMenuCommand(top, "View/12 dB"), 10);
    EXPECT_EQ(FindMenuCommand(top, "View/Range"), 9);
    EXPECT_EQ(FindMenuCommand(top, "Size/Large"), -1);
    EXPECT_EQ(FindMenuCommand(top, "Size"), 1);
}

TEST(PlatformLogic, NumberPrefixesUseTheItemsPositionInItsMenu)
{
    IPopupMenu menu;
    menu.AddItem("a");
    menu.AddSeparator();
    menu.AddItem("c");
    menu.SetPrefixStyle(IPopupMenu::kPrefix2);
    // The prefix is the item's 1-based position, separators counted, zero-padded to the style's
    // width: index 2 gives "03", and kPrefix1 gives "1".
    EXPECT_EQ(menu.DisplayText(2), "03: c");
    menu.SetPrefixStyle(IPopupMenu::kPrefix3);
    EXPECT_EQ(menu.DisplayText(0), "001: a");
    menu.SetPrefixStyle(IPopupMenu::kPrefix1);
    EXPECT_EQ(menu.DisplayText(0), "1: a");
    menu.SetPrefixStyle(IPopupMenu::kNoPrefix);
    EXPECT_EQ(menu.DisplayText(2), "c");
}
