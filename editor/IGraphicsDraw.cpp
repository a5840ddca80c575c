// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics core's drawing: surfaces, artwork, blits, shapes and text. Everything draws into
// the surface through a canvas clipped to the area being drawn.
#include "GraphicsCaches.h"
#include "IGraphics.h"

#include <cstring>
#include <mutex>

namespace
{
RBlendMode ModeOf(const BlendSpec* blend)
{
    // A null blend draws with alpha. kNone, like any method not listed, also falls to alpha.
    if (!blend)
        return RBlendMode::Alpha;
    switch (blend->method)
    {
    case BlendSpec::kCopy:
        return RBlendMode::Copy;
    case BlendSpec::kAdd:
        return RBlendMode::Add;
    case BlendSpec::kDodge:
        return RBlendMode::Dodge;
    default:
        return RBlendMode::Alpha;
    }
}
} // namespace

void IGraphics::PrepareDrawingSurfaces()
{
    // The canvas refers to the surface: it goes first.
    mCanvas.reset();
    mSurface = std::make_unique<RSurface>(mWidth, mHeight);
    mCanvas = std::make_unique<RCanvas>(*mSurface);
    // The new canvas takes the clip of the area last drawn. DrawArea sets a new clip before the
    // next draw.
    mCanvas->SetClip(mDrawRect.ToRRect());
}

IBitmapRef IGraphics::GetBitmap(int id, const char* name, int nFrames)
{
    IBitmapRef ref;
    // The frame count is kept at least 1, so the divisions in BlitBitmapFrame never divide by
    // zero.
    ref.N = nFrames < 1 ? 1 : nFrames;
    // The cache is keyed by id alone, and the loader runs only when that id is not cached yet.
    // With no bitmap, W and H stay at their defaults.
    ref.bitmap = GraphicsCaches::Bitmap(id, [&] { return LoadBitmapResource(id, name); });
    if (ref.bitmap)
    {
        ref.W = ref.bitmap->Width();
        ref.H = ref.bitmap->Height();
    }
    return ref;
}

void IGraphics::BlitBitmap(const IBitmapRef& bitmap, const IRect& dest, int srcX, int srcY, const BlendSpec* blend)
{
    if (!mCanvas || !bitmap.bitmap)
        return;
    // The destination is clipped to the area being drawn, and the source origin moves by the
    // amount trimmed. For example, dest.L 100 and a draw area from 110 give r.L 110, so the source
    // x advances by 10.
    const IRect r = dest.Intersect(mDrawRect);
    if (r.Empty())
        return;
    const float weight = blend ? blend->weight : 1.0f;
    mCanvas->Blit(*bitmap.bitmap, srcX + r.L - dest.L, srcY + r.T - dest.T, r.W(), r.H(), r.L, r.T, ModeOf(blend),
                  weight);
}

void IGraphics::BlitBitmapFrame(const IBitmapRef& bitmap, const IRect& dest, int frame, const BlendSpec* blend)
{
    int srcX = 0, srcY = 0;
    // Frame 1, and every frame of a one-frame strip, draws from the origin. For H 100 and N 3:
    // frame 2 starts at row int(33.33 + 0.5) = 33 and frame 3 at int(66.67 + 0.5) = 67. The blit
    // covers dest's size, so dest should match one frame.
    if (bitmap.N >= 2 && frame >= 2)
    {
        // Rounded, so that strips whose height the frame count does not divide spread the spare rows.
        if (bitmap.framesHorizontal)
            srcX = (int) ((double) bitmap.W * (frame - 1) / bitmap.N + 0.5);
        else
            srcY = (int) ((double) bitmap.H * (frame - 1) / bitmap.N + 0.5);
    }
    BlitBitmap(bitmap, dest, srcX, srcY, blend);
}

void IGraphics::StrokeRect(const IRGBA& colour, const IRect& rect)
{
    // Four unantialiased lines that include the R column and the B row.
    DrawLine(colour, rect.L, rect.T, rect.R, rect.T, false);
    DrawLine(colour, rect.L, rect.B, rect.R, rect.B, false);
    DrawLine(colour, rect.L, rect.T, rect.L, rect.B, false);
    DrawLine(colour, rect.R, rect.T, rect.R, rect.B, false);
}

void IGraphics::FillRect(const IRGBA& colour, const IRect& rect)
{
    if (mCanvas)
        mCanvas->FillRect(rect.L, rect.T, rect.W(), rect.H(), colour.Packed(), 1.0f, RBlendMode::Alpha);
}

void IGraphics::DrawLine(const IRGBA& colour, int x1, int y1, int x2, int y2, bool antialias)
{
    if (mCanvas)
        mCanvas->Line(x1, y1, x2, y2, colour.Packed(), 1.0f, RBlendMode::Alpha, antialias);
}

void IGraphics::DrawCircle(const IRGBA& colour, float cx, float cy, float r, bool antialias)
{
    if (mCanvas)
        mCanvas->Circle(cx, cy, r, colour.Packed(), 1.0f, RBlendMode::Alpha, antialias);
}

void IGraphics::FillCircle(const IRGBA& colour, float cx, float cy, float r, bool antialias)
{
    if (mCanvas)
        mCanvas->FillCircle(cx, cy, r, colour.Packed(), 1.0f, RBlendMode::Alpha, antialias);
}

bool IGraphics::DrawStyledText(ITextStyle& style, const char* text, const IRect& rect)
{
    // Empty or null text draws nothing and counts as success.
    if (!text || !*text)
        return true;
    // The font is built once per style and kept in it. A quality outside 0..3 falls back to the
    // default.
    if (!style.cachedFont)
    {
        RFontSpec spec;
        spec.face = style.face;
        spec.height = style.size;
        spec.weight = style.style == ITextStyle::kBold ? 700 : 400;
        spec.italic = style.style == ITextStyle::kItalic;
        spec.orientation = style.orientation;
        static const RFontQuality kQualities[] = {RFontQuality::Default, RFontQuality::NoAntialias,
                                                  RFontQuality::Antialiased, RFontQuality::ClearType};
        spec.quality = style.quality >= 0 && style.quality <= 3 ? kQualities[style.quality] : RFontQuality::Default;
        style.cachedFont = GraphicsCaches::Font(spec, style.style);
        if (!style.cachedFont)
            return false;
    }
    // Without a canvas the font is still prepared and the call reports success.
    if (!mCanvas)
        return true;
    const RTextAlign align = style.align == ITextStyle::kLeft    ? RTextAlign::Left
                             : style.align == ITextStyle::kRight ? RTextAlign::Right
                                                                 : RTextAlign::Centre;
    // Cached fonts are shared across the process. The lock keeps setting the colour and drawing
    // together, so another draw cannot change the colour in between.
    std::lock_guard<std::mutex> guard(GraphicsCaches::TextLock());
    style.cachedFont->SetColour(style.colour.Packed());
    style.cachedFont->Draw(*mCanvas, text, rect.ToRRect(), align, false, style.colour.A < 255);
    return true;
}
