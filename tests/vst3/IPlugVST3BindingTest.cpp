// SPDX-License-Identifier: GPL-3.0-or-later
// The VST3 binding in the test process, on a plug-in that records what the binding calls: what
// a host cannot see of the built module.
#include "Vst3Doubles.h"
#include "Vst3TestHost.h"
#include "Vst3TestPlug.h"

#include "pluginterfaces/gui/iplugview.h"

#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
bool SameRect(const ViewRect& a, const ViewRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

// In the binding itself, where ParamChanged can be counted: the last point of each queue is
// applied once, and ParamChanged sees that value.
TEST(IPlugVST3, OnlyTheLastAutomationPointOfAQueueApplies)
{
    InProcessPlug plug;
    ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
    ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
    TestBlock<float> block(2, 2, 64);
    block.changes.add(Vst3TestPlug::kGain, 0.2, 0);
    block.changes.add(Vst3TestPlug::kGain, 0.8, 10);
    block.changes.add(Vst3TestPlug::kQ, 0.9, 5);
    block.changes.add(999, 0.3, 0);
    plug->changes.clear();
    ASSERT_EQ(plug->process(block.data), kResultOk);

    const auto plainOf = [&](int idx, double normalized) {
        const IParamSpec* p = plug->Param(idx);
        return IParamSpec::MapFromNormalized(normalized, p->Min(), p->Max(), p->Shape());
    };
    const std::vector<std::pair<int, double>> expected = {{Vst3TestPlug::kGain, plainOf(Vst3TestPlug::kGain, 0.8)},
                                                          {Vst3TestPlug::kQ, plainOf(Vst3TestPlug::kQ, 0.9)}};
    EXPECT_EQ(plug->changes, expected);
}

// Without an editor the view answers false wherever it would need one. With one, it reports the
// editor's size whatever the host sets, and the editor rebuilds its layout once per resize the
// plug-in asks for: in the host's answer, or at once when the host does not answer.
TEST(IPlugVST3View, AnswersFalseWithoutAnEditorAndRebuildsOncePerRequestedResize)
{
    InProcessPlug plug;
    auto* view = static_cast<IPlugVST3View*>(plug->createView(ViewType::kEditor));
    ASSERT_NE(view, nullptr);
    for (FIDString type : {kPlatformTypeHWND, kPlatformTypeX11EmbedWindowID, "bogus"})
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse) << type;
    int parent = 0;
    EXPECT_EQ(view->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultFalse);
    ViewRect size{};
    EXPECT_EQ(view->getSize(&size), kResultFalse);
    EXPECT_EQ(view->canResize(), kResultFalse);
    EXPECT_EQ(view->onWheel(1.0f), kResultFalse);
    EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view->onKeyUp(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view->onFocus(true), kResultFalse);
    EXPECT_EQ(view->removed(), kResultOk);

    ViewRect host(0, 0, 300, 200);
    EXPECT_EQ(view->onSize(nullptr), kResultOk);
    EXPECT_EQ(view->onSize(&host), kResultOk);
    EXPECT_EQ(view->checkSizeConstraint(&host), kResultFalse);
    EXPECT_EQ(plug->editorResizes, 0);

    plug->AttachEditor(new RecordingEditor);
    EXPECT_EQ(view->getSize(&size), kResultOk);
    EXPECT_TRUE(SameRect(size, ViewRect(0, 0, 204, 379))) << "the editor's size, not the host's";

    for (bool answers : {false, true})
    {
        RecordingFrame frame(answers);
        view->setFrame(&frame);
        const int before = plug->editorResizes;
        plug->RequestEditorResize(408, 758);
        ASSERT_EQ(frame.requests.size(), 1u);
        EXPECT_TRUE(SameRect(frame.requests[0], ViewRect(0, 0, 408, 758)));
        EXPECT_EQ(plug->editorResizes, before + 1) << (answers ? "answering" : "silent") << " host";
        EXPECT_EQ(view->onSize(&host), kResultOk);
        EXPECT_EQ(plug->editorResizes, before + 1) << "a size the host chose alone does not rebuild the layout";
        view->setFrame(nullptr);
    }
    view->release();
}
