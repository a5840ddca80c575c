// SPDX-License-Identifier: GPL-3.0-or-later
// What the VST2 binding needs of the attached editor: whether a host window can show it, its
// size, and its native window in the host's parent window. Only a platform with native windows
// (Windows) can open one; elsewhere the binding advertises no editor, effEditOpen answers 0 and
// effEditGetRect has no rectangle to give.
#pragma once

#include "IEditorLink.h"

namespace Vst2EditorWindow
{
// True when a window for editor can be opened in a host window on this platform.
inline bool CanOpen(const IEditorLink* editor)
{
    return editor && editor->HasNativeWindows();
}

// The editor's size in pixels; false when it has none to give.
inline bool Size(const IEditorLink* editor, int& width, int& height)
{
    width = height = 0;
    if (!CanOpen(editor))
        return false;
    width = editor->Width();
    height = editor->Height();
    return true;
}

// Opens the editor's window as a child of the host's parent window; false when none opened.
inline bool Open(IEditorLink* editor, void* parent)
{
    return CanOpen(editor) && editor->OpenEditorWindow(parent) != nullptr;
}

inline void Close(IEditorLink* editor)
{
    if (editor)
        editor->CloseEditorWindow();
}
} // namespace Vst2EditorWindow
