// SPDX-License-Identifier: GPL-3.0-or-later
#include "IPlugVST3View.h"

#include "IPlugVST3.h"

#include <cstring>

using namespace Steinberg;

// The SDK subset defines the interface ids of the VST interfaces but not that of IPlugView.
namespace Steinberg
{
DEF_CLASS_IID(IPlugView)
}

IPlugVST3View::IPlugVST3View(IPlugVST3* plug) : mPlug(plug)
{
    mPlug->addRef();
}

IPlugVST3View::~IPlugVST3View()
{
    mPlug->RemoveView(this);
    mPlug->release();
}

// Only an editor with native windows (Windows) can be shown in a host's window.
tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
    const IEditorLink* editor = mPlug->GetGUI();
    if (editor == nullptr || type == nullptr || !editor->HasNativeWindows())
        return kResultFalse;
    return std::strcmp(type, kPlatformTypeHWND) == 0 ? kResultOk : kResultFalse;
}

// For another platform type no window opens, but the effect still hears of the opening.
tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type)
{
    IEditorLink* editor = mPlug->GetGUI();
    if (editor == nullptr)
        return kResultFalse;
    if (type != nullptr && std::strcmp(type, kPlatformTypeHWND) == 0 && editor->OpenEditorWindow(parent) == nullptr)
        return kResultFalse;
    systemWindow = parent;
    mPlug->EditorOpened();
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::removed()
{
    if (IEditorLink* editor = mPlug->GetGUI())
    {
        mPlug->EditorClosed();
        editor->CloseEditorWindow();
    }
    systemWindow = nullptr;
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::getSize(ViewRect* size)
{
    const IEditorLink* editor = mPlug->GetGUI();
    if (editor == nullptr || size == nullptr)
        return kResultFalse;
    *size = ViewRect(0, 0, editor->Width(), editor->Height());
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize)
{
    if (newSize == nullptr)
        return kResultOk;
    rect = *newSize;
    if (mResizeRequested)
    {
        mPlug->EditorResized();
        mResizeRequested = false;
    }
    return kResultOk;
}

bool IPlugVST3View::RequestResize(int width, int height)
{
    if (plugFrame == nullptr)
        return false;
    mResizeRequested = true;
    ViewRect r(0, 0, width, height);
    plugFrame->resizeView(this, &r);
    const bool answered = !mResizeRequested;
    mResizeRequested = false;
    return answered;
}
