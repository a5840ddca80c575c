// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide artwork and font caches, shared by every editor of the process. Each takes
// its own lock for every lookup and insertion; entries are never removed and are freed when
// the module unloads.
#pragma once

#include "RBitmap.h"
#include "RFont.h"

#include <functional>
#include <memory>
#include <mutex>

namespace GraphicsCaches
{
// The bitmap cached under id; when there is none, load() is called (outside the lock) and a
// non-null result is cached. Null when nothing is cached and load() gives nothing.
RBitmap* Bitmap(int id, const std::function<std::unique_ptr<RMemBitmap>()>& load);

// The font for (size, orientation, style, face), made from spec on first use. Null when the
// system cannot make it.
RFont* Font(const RFontSpec& spec, int style);

// Serialises the use of shared fonts, whose colour is set just before each drawing.
std::mutex& TextLock();
} // namespace GraphicsCaches
