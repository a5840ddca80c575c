// SPDX-License-Identifier: GPL-3.0-or-later
// The number display: the parameter's value drawn with the glyphs of the font strip, a text entry
// on a click and the wheel on the last displayed digit.
#include "IControls.h"

#include "IGraphics.h"
#include "IParamSpec.h"

#include <cmath>
#include <cstdint>

namespace
{
// Glyph frames of the font strip, from 0.
constexpr int kGlyphK = 10;
constexpr int kGlyphMinus = 11;
constexpr int kGlyphPoint = 12;
// Beyond this the digits would not fit the integer the text is built from; no display shows it.
constexpr double kLargestScaled = 9.0e18;

void AppendDigits(std::string& out, std::uint64_t n, int minDigits)
{
    char buf[24];
    int len = 0;
    do
    {
        buf[len++] = (char) ('0' + n % 10);
        n /= 10;
    } while (n > 0 || len < minDigits);
    while (len > 0)
        out.push_back(buf[--len]);
}

// x with d decimals: |x| · 10^d + 0.5 rounded down, and a "-" for any negative x, so that a
// small negative gain still reads as negative ("-0.0"). Written digit by digit: the display
// never depends on the process locale.
std::string FixedText(double x, int d)
{
    if (!std::isfinite(x))
        return std::string();
    std::uint64_t p10 = 1;
    for (int i = 0; i < d; ++i)
        p10 *= 10;
    std::string out;
    if (x < 0.0)
        out.push_back('-');
    const double scaled = std::floor(std::fabs(x) * (double) p10 + 0.5);
    const std::uint64_t n = (std::uint64_t) (scaled < kLargestScaled ? scaled : kLargestScaled);
    AppendDigits(out, n / p10, 1);
    if (d > 0)
    {
        out.push_back('.');
        AppendDigits(out, n % p10, d);
    }
    return out;
}

// The nearest integer, halves rounded up (int(x + 0.5) for the positive values shown).
std::string IntegerText(double x)
{
    if (!std::isfinite(x))
        return std::string();
    return FixedText(std::floor(x + 0.5), 0);
}

int GlyphFrame(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    switch (ch)
    {
    case 'k':
        return kGlyphK;
    case '-':
        return kGlyphMinus;
    case '.':
        return kGlyphPoint;
    default:
        return -1;
    }
}
} // namespace

IEditorControl::IEditorControl(IPlugBase* plug, const IRect& rect, int paramIdx, const IBitmapRef& fontStrip,
                               int blendMethod)
    : IControl(plug, rect, paramIdx, BlendSpec{blendMethod, 1.0f}), font(fontStrip)
{
    mPromptDisabled = false;
    // The text entry box opened over the display uses this size.
    mText.size = rect.H() > 10 ? 13 : 12;
}

IEditorControl::~IEditorControl() = default;

void IEditorControl::MouseDown(int, int, const IMouseKeys&)
{
    PromptForValue();
}

void IEditorControl::MouseWheel(int, int, const IMouseKeys& keys, int notches)
{
    const IParamSpec* p = Param();
    if (!p)
        return;
    // One unit of the last displayed digit, on the linear normalised scale.
    double digit = 1.0;
    for (int i = 0; i < p->DisplayPrecision(); ++i)
        digit *= 10.0;
    const double unit = 1.0 / ((p->Max() - p->Min()) * digit);
    SetValue(Value() + notches * unit * (keys.S ? 1.0 : 5.0));
    MarkDirty(true);
}

void IEditorControl::MarkDirty(bool notifyEffect)
{
    IControl::MarkDirty(notifyEffect);
    // Only user edits: values from the effect (possibly on the audio thread) run nothing here.
    if (notifyEffect && editCallback)
        editCallback();
}

bool IEditorControl::NeedsRedraw()
{
    FollowParam();
    return IControl::NeedsRedraw();
}

void IEditorControl::EnableKiloMode()
{
    kiloMode = true;
    if (IParamSpec* p = Param())
        p->textParser = KiloTextParser;
}

std::string IEditorControl::ValueText() const
{
    const IParamSpec* p = Param();
    if (!p)
        return std::string();
    const double x = p->Value();
    std::string text;
    if (kiloMode)
        text = x < 1000.0 ? IntegerText(x) : FixedText(x * 0.001, 2) + "k";
    else
        text = decimals > 0 ? FixedText(x, decimals < 9 ? decimals : 9) : IntegerText(x);

    // Only what the font strip can draw (and blanks, which advance), trimmed.
    std::string out;
    for (char ch : text)
        if ((ch >= '0' && ch <= '9') || ch == 'k' || ch == '.' || ch == '-' || ch == ' ')
            out.push_back(ch);
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool IEditorControl::Draw(IGraphics& g)
{
    const std::string s = ValueText();
    const int gw = font.FrameW(), gh = font.FrameH();
    // Centred; a text wider than the display starts left of it. Divisions truncate toward zero.
    int x = mRect.L + (mRect.W() - (int) s.size() * gw) / 2;
    const int y0 = mRect.T + (mRect.H() - gh) / 2;
    for (char ch : s)
    {
        const int frame = GlyphFrame(ch);
        if (frame >= 0)
            g.BlitBitmapFrame(font, IRect(x, y0, x + gw, y0 + gh), frame + 1, nullptr);
        x += gw;
    }
    return true;
}
