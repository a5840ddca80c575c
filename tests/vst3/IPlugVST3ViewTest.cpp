// SPDX-License-Identifier: GPL-3.0-or-later
// The editor view of the module: views are made only for "editor" and keep the plug-in alive
// until released. What a view answers and does with sizes: IPlugVST3BindingTest.cpp.
#include "Vst3TestHost.h"

#include "pluginterfaces/gui/iplugview.h"

using namespace Steinberg;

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
    EXPECT_EQ(first->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse) << "the plug-in is still alive";
    EXPECT_EQ(first->release(), 0u);
}
