// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's share of its editor: it makes the graphics core at construction and keeps it for
// its whole life, resizes it when the editor opens or the size changes, and rebuilds the layout
// once a resize is done. The layout is in editor/ParvelLayout.cpp, the menus in
// editor/ParvelMenus.cpp. Everything here runs on the host's user-interface thread.
#include "Parvel.h"

#include "EditorLayout.h"
#include "FrequencyDisplay.h"
#include "IGraphics.h"
#include "PlatformGraphics.h"

void Parvel::CreateEditor()
{
    const int size = options.sizeIndex;
    IGraphics* g = CreatePlatformGraphics(this, EditorLayout::EditorWidthFor(size), EditorLayout::EditorHeightFor(size),
                                          ResourceModule());
    if (!g)
        return;
    BuildEditor(g);
    AttachEditor(g);
    g->SetMouseOverEnabled(true);
    UpdateAnalyserViewRange();
}

IGraphics* Parvel::Graphics() const
{
    // Every editor this effect attaches is a graphics core.
    return static_cast<IGraphics*>(GetGUI());
}

void Parvel::EditorOpened()
{
    ResizeEditor(options.sizeIndex);
    // A layout whose rebuild never came (a host that did not answer a resize) is built now.
    if (IGraphics* g = Graphics(); g && g->NControls() == 0)
        BuildEditor(g);
    options.editorOpen = true;
}

void Parvel::EditorClosed()
{
    options.editorOpen = false;
}

void Parvel::EditorResized()
{
    // The binding reports a finished resize; a second report finds the layout already built.
    if (IGraphics* g = Graphics(); g && g->NControls() == 0)
        BuildEditor(g);
}

void Parvel::ResizeEditor(int idx)
{
    IGraphics* g = Graphics();
    const int w = EditorLayout::EditorWidthFor(idx), h = EditorLayout::EditorHeightFor(idx);
    if (!g || (g->Width() == w && g->Height() == h))
        return;
    // The resize deletes every control; the references go first so that none ever dangles.
    ForgetEditorReferences();
    g->Resize(w, h);
}

void Parvel::ForgetEditorReferences()
{
    gainDisplay = nullptr;
    sizeButton = nullptr;
    freqDisplay = nullptr;
    analyserView = nullptr;
}

IControl* Parvel::FindControlForParam(int paramIdx) const
{
    IGraphics* g = Graphics();
    if (!g || paramIdx < 0 || paramIdx >= ParamCount())
        return nullptr;
    for (int i = 0; i < g->NControls(); ++i)
        if (g->GetControl(i)->ParamIdx() == paramIdx)
            return g->GetControl(i);
    return nullptr;
}
