// SPDX-License-Identifier: GPL-3.0-or-later
// The editor view through the built module: views are made only for "editor", report the
// editor's size from the start, open and close the editor around attached and removed, and carry
// resize requests to the host's frame (here from a restored state with another size). Attached
// with a window type other than HWND, the view opens no window but still opens the editor for the
// effect; the Windows window itself is driven by parvel-editor-host.
#include "Vst3Doubles.h"
#include "Vst3TestHost.h"

#include "pluginterfaces/gui/iplugview.h"

#include <string>

using namespace Steinberg;

namespace
{
// The plug-in's state with its guisize attribute replaced.
std::vector<char> WithGuiSize(std::vector<char> state, const char* guisize)
{
    std::string text(state.begin(), state.end());
    const size_t at = text.find("guisize=\"");
    const size_t end = text.find('"', at + 9);
    text.replace(at + 9, end - at - 9, guisize);
    // The blob's length field counts the XML text, which just changed length.
    const uint32_t n = (uint32_t) (text.size() - 8 - 1 - 4);
    for (int i = 0; i < 4; ++i)
        text[(size_t) (4 + i)] = (char) ((n >> (8 * i)) & 0xFF);
    return std::vector<char>(text.begin(), text.end());
}

ViewRect SizeOf(IPlugView* view)
{
    ViewRect r;
    EXPECT_EQ(view->getSize(&r), kResultOk);
    return r;
}
} // namespace

TEST(IPlugVST3View, IsMadeOnlyForTheEditorName)
{
    TestPlugin plug;
    EXPECT_EQ(plug.controller()->createView("Editor"), nullptr);
    EXPECT_EQ(plug.controller()->createView("editorx"), nullptr);
    EXPECT_EQ(plug.controller()->createView(nullptr), nullptr);
    IPlugView* view = plug.controller()->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->release(), 0u) << "the host holds the only reference";
}

TEST(IPlugVST3View, ReportsTheEditorsSizeBeforeAttachingAndKeepsItAgainstTheHostsSizes)
{
    TestPlugin plug;
    IPlugView* view = plug.controller()->createView("editor");
    ASSERT_NE(view, nullptr);
    ViewRect size = SizeOf(view);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.getWidth(), 204);
    EXPECT_EQ(size.getHeight(), 379);
#if defined(_WIN32)
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultOk);
#else
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse) << "no native windows here";
#endif
    for (FIDString type : {kPlatformTypeX11EmbedWindowID, "bogus"})
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse) << type;

    RecordingFrame frame;
    EXPECT_EQ(view->setFrame(&frame), kResultOk);
    int parent = 0;
    EXPECT_EQ(view->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->onSize(nullptr), kResultOk);
    ViewRect hostSize(0, 0, 300, 200);
    EXPECT_EQ(view->onSize(&hostSize), kResultOk);
    EXPECT_EQ(SizeOf(view).getWidth(), 204) << "the host cannot resize the editor";
    EXPECT_EQ(view->canResize(), kResultFalse);
    EXPECT_EQ(view->checkSizeConstraint(&hostSize), kResultFalse);
    EXPECT_EQ(view->onWheel(1.0f), kResultFalse);
    EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view->onKeyUp(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view->onFocus(true), kResultFalse);
    EXPECT_TRUE(frame.requests.empty());
    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    view->release();
}

TEST(IPlugVST3View, ARestoredSizeReachesTheHostsFrameWhetherOrNotItAnswers)
{
    for (bool answers : {true, false})
    {
        TestPlugin plug;
        IPlugView* view = plug.controller()->createView("editor");
        ASSERT_NE(view, nullptr);
        RecordingFrame frame(answers);
        view->setFrame(&frame);
        int parent = 0;
        ASSERT_EQ(view->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultOk);
        const std::vector<char> state = plug.getState();
        ASSERT_EQ(plug.setState(WithGuiSize(state, "2")), kResultOk);
        ASSERT_EQ(frame.requests.size(), 1u) << (answers ? "answering" : "silent") << " host";
        EXPECT_EQ(frame.requests[0].getWidth(), 408);
        EXPECT_EQ(frame.requests[0].getHeight(), 758);
        EXPECT_EQ(SizeOf(view).getWidth(), 408);
        EXPECT_EQ(SizeOf(view).getHeight(), 758);
        ASSERT_EQ(plug.setState(state), kResultOk);
        EXPECT_EQ(frame.requests.size(), 2u);
        EXPECT_EQ(SizeOf(view).getWidth(), 204);
        view->removed();
        view->setFrame(nullptr);
        view->release();
    }
}

TEST(IPlugVST3View, ReleasingOneOfTwoViewsLeavesTheOtherItsResizeRequests)
{
    TestPlugin plug;
    IPlugView* first = plug.controller()->createView("editor");
    IPlugView* second = plug.controller()->createView("editor");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    RecordingFrame frame;
    second->setFrame(&frame);
    int parent = 0;
    second->attached(&parent, kPlatformTypeX11EmbedWindowID);
    EXPECT_EQ(first->release(), 0u);
    ASSERT_EQ(plug.setState(WithGuiSize(plug.getState(), "1.5")), kResultOk);
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].getWidth(), 306);
    second->removed();
    second->setFrame(nullptr);
    second->release();
}

TEST(IPlugVST3View, ViewsKeepThePluginAliveInAnyReleaseOrder)
{
    auto plug = std::make_unique<TestPlugin>();
    IPlugView* first = plug->controller()->createView("editor");
    IPlugView* second = plug->controller()->createView("editor");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    second->release();
    plug.reset(); // terminates and drops the host's references to the plug-in
    EXPECT_EQ(SizeOf(first).getWidth(), 204) << "the plug-in and its editor are still alive";
    EXPECT_EQ(first->release(), 0u);
}
