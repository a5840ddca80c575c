// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphicsCaches.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace
{
// Owns each decoded bitmap under its id; the map keeps the pointers handed out valid until static
// destruction.
struct BitmapCache
{
    std::mutex lock;
    std::map<int, std::unique_ptr<RMemBitmap>> entries;
};

struct FontCache
{
    std::mutex lock;
    // Fonts are keyed by height, orientation, style and face, so sizes and styles do not share an
    // entry.
    std::map<std::tuple<int, int, int, std::string>, std::unique_ptr<RFont>> entries;
};

BitmapCache& Bitmaps()
{
    // A function-local static is built on first use, and C++ makes that initialisation
    // thread-safe.
    static BitmapCache cache;
    return cache;
}

FontCache& Fonts()
{
    static FontCache cache;
    return cache;
}
} // namespace

RBitmap* GraphicsCaches::Bitmap(int id, const std::function<std::unique_ptr<RMemBitmap>()>& load)
{
    BitmapCache& cache = Bitmaps();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        auto it = cache.entries.find(id);
        if (it != cache.entries.end())
            return it->second.get();
    }
    // Decoding takes a while; another editor may cache the same id meanwhile, and the first wins.
    std::unique_ptr<RMemBitmap> loaded = load ? load() : nullptr;
    // Nothing is cached on failure, so a later call for the same id tries to load again.
    if (!loaded)
        return nullptr;
    std::lock_guard<std::mutex> guard(cache.lock);
    // If another caller filled the slot while this one was decoding, its bitmap is kept and this
    // one's is dropped.
    auto& slot = cache.entries[id];
    if (!slot)
        slot = std::move(loaded);
    return slot.get();
}

RFont* GraphicsCaches::Font(const RFontSpec& spec, int style)
{
    FontCache& cache = Fonts();
    // The lock is held while the font is created, so callers asking for the same key wait and all
    // get one font. A failed creation leaves a null slot that is retried on the next call.
    std::lock_guard<std::mutex> guard(cache.lock);
    auto& slot = cache.entries[std::make_tuple(spec.height, spec.orientation, style, spec.face)];
    if (!slot)
        slot = RFont::Create(spec);
    return slot.get();
}

std::mutex& GraphicsCaches::TextLock()
{
    static std::mutex m;
    return m;
}
