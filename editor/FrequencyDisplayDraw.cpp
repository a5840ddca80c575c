// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency display's drawing, back to front: background, analyser, grid with labels, the
// product name, the summed curve, the hovered handle's curve, the frame and the handles.
#include "FrequencyDisplay.h"

#include "IGraphics.h"
#include "Parvel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Background, frame and grid-line colours; minor lines use a darker grey than major ones, so the
// labelled lines stand out.
constexpr IRGBA kBackground{255, 51, 51, 51};
constexpr IRGBA kTotalCurve{255, 255, 255, 255};
constexpr IRGBA kFrame{255, 204, 204, 204};
constexpr IRGBA kMajorLine{255, 153, 153, 153};
constexpr IRGBA kMinorLine{255, 102, 102, 102};

// Each of these frequencies gets a vertical grid line from 20 Hz to 20 kHz in 1-2-5 steps; only
// those Labelled accepts also get a text label.
constexpr float kGridFreqs[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};

bool Labelled(float f)
{
    // Exact float comparison is enough here because the arguments come straight from the
    // kGridFreqs literals.
    return f == 100.0f || f == 1000.0f || f == 10000.0f;
}
} // namespace

bool FrequencyDisplay::Draw(IGraphics& g)
{
    // Storing what this drawing used lets a later check see a change of editor scale, gain range
    // or background-text option and redraw.
    drawnScale = Scale();
    drawnMagRange = MagRange();
    drawnBgText = effect->Options().showBgText;

    g.FillRect(kBackground, mRect);
    if (analyserView)
        analyserView->Draw(g);
    DrawGrid(g);
    if (drawnBgText)
    {
        // The box is in editor coordinates, not offset by the display's top.
        const int half = mRect.H() / 2;
        // Clearing cachedFont forces a fresh font lookup, but only when the size really changed.
        // For example, a display 200 px high gives size 100 and a text box from y 50 to 150.
        if (nameStyle.size != half)
        {
            nameStyle.size = half;
            nameStyle.cachedFont = nullptr;
        }
        g.DrawStyledText(nameStyle, "Parvel", IRect(mRect.L, half / 2, mRect.R, 3 * half / 2));
    }
    DrawCurve(g, totalCurve, kTotalCurve);
    // hoverHandle is -1 when no handle is hovered, so the range check skips the single-band curve
    // then.
    if (hoverHandle >= 0 && hoverHandle < kNumHandles)
        DrawCurve(g, curves[(size_t) hoverHandle], handles[(size_t) hoverHandle].colour);
    int x0 = 0, x1 = 0;
    ColumnRange(x0, x1);
    float top = 0.0f, bottom = 0.0f;
    PlotYRange(top, bottom);
    // The frame is drawn after the curves, so it covers their ends where they are pinned to the
    // top or bottom edge.
    g.StrokeRect(kFrame, IRect(x0, (int) top, x1, (int) bottom));
    if (mouseOver)
        DrawHandles(g);
    return true;
}

void FrequencyDisplay::DrawGrid(IGraphics& g)
{
    const float s = Scale();
    const float m = MagRange();
    int x0 = 0, x1 = 0;
    ColumnRange(x0, x1);
    float top = 0.0f, bottom = 0.0f;
    PlotYRange(top, bottom);
    const int size = (int) (7.0f * s);
    if (labelStyle.size != size)
    {
        labelStyle.size = size;
        labelStyle.cachedFont = nullptr;
    }
    char text[16];

    // Nine horizontal lines at m·(-1, -0.75, …, 1). With m = 24 they fall at -24, -18, …, 24, and
    // the even ones (-24, -12, 0, 12, 24) are major and labelled.
    for (int i = 0; i <= 8; ++i)
    {
        const float gain = m * (-1.0f + 0.25f * (float) i);
        // Adding 0.5 before the later int casts rounds the row to the nearest pixel.
        const float y = YOfDb(gain) + 0.5f;
        const bool major = i % 2 == 0;
        if (major)
        {
            // The cast truncates toward zero, so with m = 15 the line at -7.5 dB is labelled "-7".
            std::snprintf(text, sizeof text, "%d", (int) gain);
            const int boxT = (int) (y - 3.5f * s), boxB = (int) (y + 3.5f * s);
            labelStyle.align = ITextStyle::kRight;
            // Each gain label appears twice: right-aligned in the margin ending 3·s before x0, and
            // left-aligned just past x1.
            g.DrawStyledText(labelStyle, text, IRect(0, boxT, (int) ((float) x0 - 3.0f * s), boxB));
            labelStyle.align = ITextStyle::kLeft;
            g.DrawStyledText(labelStyle, text, IRect((int) ((float) x1 + 3.0f * s), boxT, (int) (100.0f * s), boxB));
        }
        g.DrawLine(major ? kMajorLine : kMinorLine, x0, (int) y, x1, (int) y, false);
    }

    labelStyle.align = ITextStyle::kCentre;
    for (float f : kGridFreqs)
    {
        const float x = XOfFreq(f);
        const bool labelled = Labelled(f);
        if (labelled)
        {
            // 200 prints as "200"; 10000 prints as "10k".
            if (f < 1000.0f)
                std::snprintf(text, sizeof text, "%d", (int) f);
            else
                std::snprintf(text, sizeof text, "%dk", (int) (f * 0.001f));
            const int boxL = (int) (x - 50.0f * s), boxR = (int) (x + 50.0f * s);
            g.DrawStyledText(labelStyle, text,
                             IRect(boxL, (int) (top - 3.0f * s - 7.0f * s), boxR, (int) (top - 3.0f * s)));
            const int belowT = (int) (bottom + 3.0f * s);
            g.DrawStyledText(labelStyle, text, IRect(boxL, belowT, boxR, belowT + (int) (7.0f * s)));
        }
        g.DrawLine(labelled ? kMajorLine : kMinorLine, (int) x, (int) top, (int) x, (int) bottom, false);
    }
}

void FrequencyDisplay::DrawCurve(IGraphics& g, const std::vector<float>& dB, const IRGBA& colour)
{
    // Taking the smaller of nColumns and the curve's size keeps reads inside the vector; with
    // fewer than two points there is no segment to draw.
    const int n = std::min(nColumns, (int) dB.size());
    if (n < 2)
        return;
    int x0 = 0, x1 = 0;
    ColumnRange(x0, x1);
    float top = 0.0f, bottom = 0.0f;
    PlotYRange(top, bottom);
    const auto row = [&](float value) {
        float y = YOfDb(value);
        // The negated test also catches NaN, which lands on the top edge; finite values outside
        // the plot are pinned to the nearer edge.
        if (!(y >= top))
            y = top;
        if (y > bottom)
            y = bottom;
        return (int) y;
    };
    int previous = row(dB[0]);
    for (int i = 1; i < n; ++i)
    {
        const int y = row(dB[(size_t) i]);
        // Point i belongs to pixel column x0 + i, so each segment joins two neighbouring columns.
        g.DrawLine(colour, x0 + i - 1, previous, x0 + i, y, true);
        previous = y;
    }
}

void FrequencyDisplay::DrawHandles(IGraphics& g)
{
    // This is the same radius HitTestHandle uses, so the clickable area matches the drawn circle.
    const float r = 4.0f * Scale() + 0.5f;
    for (const HandleRecord& h : handles)
    {
        // Before the first snapshot a handle has no frequency: its centre is not finite and the
        // raster library draws nothing there.
        const float cx = std::trunc(XOfFreq((float) h.freq) + 0.5f);
        // Truncating after adding 0.5 rounds non-negative coordinates to the nearest pixel centre.
        const float cy = std::trunc(YOfDb((float) h.gainDb) + 0.5f);
        // A switched-on band or cut filter is drawn filled, a switched-off one as an outline.
        if (h.enabled)
            g.FillCircle(h.colour, cx, cy, r, true);
        else
            g.DrawCircle(h.colour, cx, cy, r, true);
    }
}
