// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics core of the platform layer linked into the program: the Windows editor window in
// the Windows deliverables, the headless layer elsewhere and in tests. The effect calls it once
// per instance; the artwork is loaded from resourceModule.
#pragma once

class IGraphics;
class IPlugBase;

IGraphics* CreatePlatformGraphics(IPlugBase* plug, int width, int height, void* resourceModule);
