// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotSession.h"

#include "IGraphicsHeadless.h"
#include "Parvel.h"
#include "PlugLockGuard.h"
#include "PngWrite.h"
#include "WavFile.h"
#include "XmlStateBlob.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

namespace
{
// Reads the whole string as a double in the classic locale, so "0.5" parses whatever the user's
// locale is and "0,5" fails. Leading blanks are skipped. Trailing text such as "3x" or a trailing
// blank, an empty string, and inf or nan are all rejected.
bool ReadNumber(const std::string& text, double& out)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> out;
    return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

bool ReadInt(const std::string& text, int& out)
{
    double v = 0.0;
    // Accepts only integral values within ±1e6, so "2.0" and "1e3" pass and "2.5" fails. The bound
    // keeps the cast to int in range.
    if (!ReadNumber(text, v) || v != std::floor(v) || std::fabs(v) > 1e6)
        return false;
    out = (int) v;
    return true;
}

// "X,Y" or "X,Y,REST" (REST may hold commas).
bool ReadPoint(const std::string& text, int& x, int& y, std::string* rest)
{
    const size_t a = text.find(',');
    if (a == std::string::npos)
        return false;
    size_t b = text.find(',', a + 1);
    // Without rest, exactly one comma is allowed. With rest, a second comma is required, and
    // everything after it goes to rest, commas included. Example: "10,20,a,b" gives x 10, y 20 and
    // rest "a,b".
    if (!rest && b != std::string::npos)
        return false;
    if (rest && b == std::string::npos)
        return false;
    if (rest)
        *rest = text.substr(b + 1);
    // y is read up to the second comma, or to the end when there is none.
    return ReadInt(text.substr(0, a), x) && ReadInt(text.substr(a + 1, b == std::string::npos ? b : b - a - 1), y);
}

bool ReadSwitch(const std::string& text, int& out)
{
    // out is written only when the text is recognised, so a failed parse leaves it as it was.
    if (text == "on" || text == "1")
        out = 1;
    else if (text == "off" || text == "0")
        out = 0;
    else
        return false;
    return true;
}

IMouseKeys Keys(bool left, bool right, bool shift)
{
    IMouseKeys k;
    k.L = left;
    k.R = right;
    k.S = shift;
    return k;
}

std::string At(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}
} // namespace

SnapshotSession::SnapshotSession() = default;
SnapshotSession::~SnapshotSession() = default;

bool SnapshotSession::Parse(const std::vector<std::string>& args, std::string& error)
{
    // shiftNext is cleared only when an event is stored. Non-event options between --shift and the
    // next event therefore leave it pending.
    bool shiftNext = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and advances i past it, so values
        // starting with '-' work, as in "--type 5,5,-3".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Any argument not shaped like an option, including a lone "-", is the output file. A
        // second one is an error.
        if (a.size() < 2 || a[0] != '-' || a == "-")
        {
            if (!outFile.empty())
            {
                error = "more than one output file: " + outFile + ", " + a;
                return false;
            }
            outFile = a;
            continue;
        }
        if (a == "--shift")
        {
            shiftNext = true;
            continue;
        }
        // Every remaining option takes a value. An unknown option given as the last argument is
        // therefore reported as needing a value, not as unknown.
        if (!value(v))
            return false;
        Event e{};
        e.shift = shiftNext;
        bool isEvent = true;
        if (a == "--size")
        {
            isEvent = false;
            if (!ReadInt(v, size) || size < 0 || size > 2)
            {
                error = "--size takes 0, 1 or 2, not " + v;
                return false;
            }
        }
        else if (a == "--param")
        {
            isEvent = false;
            const size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
            {
                error = "--param takes NAME=VALUE, not " + v;
                return false;
            }
            // Only the first '=' splits, so VALUE may contain '='. An empty name is rejected here;
            // an empty value is stored and fails in ApplyParams.
            params.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        }
        else if (a == "--state-in" || a == "--state-out" || a == "--feed")
        {
            isEvent = false;
            (a == "--state-in" ? stateIn : a == "--state-out" ? stateOut : feedFile) = v;
        }
        else if (a == "--sample-rate")
        {
            isEvent = false;
            // Also rejects non-numbers, since ReadNumber fails first.
            if (!ReadNumber(v, sampleRate) || sampleRate < 8000.0 || sampleRate > 768000.0)
            {
                error = "--sample-rate takes a rate from 8000 to 768000 Hz, not " + v;
                return false;
            }
            sampleRateGiven = true;
        }
        else if (a == "--analyser" || a == "--analyser-input")
        {
            isEvent = false;
            if (!ReadSwitch(v, a == "--analyser" ? analyserOn : analyserInput))
            {
                error = a + " takes on or off, not " + v;
                return false;
            }
        }
        else if (a == "--move" || a == "--click" || a == "--right-click")
        {
            e.kind = a == "--move" ? Event::Move : a == "--click" ? Event::Click : Event::RightClick;
            if (!ReadPoint(v, e.x1, e.y1, nullptr))
            {
                error = a + " takes X,Y, not " + v;
                return false;
            }
            // --choose is consumed only directly after a right-click's X,Y. Anywhere else it
            // reaches the error branch below. After ++i, value reads the argument that follows
            // --choose.
            if (e.kind == Event::RightClick && i + 1 < args.size() && args[i + 1] == "--choose")
            {
                ++i;
                if (!value(e.text))
                    return false;
                e.hasChoice = true;
            }
        }
        else if (a == "--drag")
        {
            e.kind = Event::Drag;
            const size_t colon = v.find(':');
            // Each side of the colon must be exactly one X,Y pair.
            if (colon == std::string::npos || !ReadPoint(v.substr(0, colon), e.x1, e.y1, nullptr) ||
                !ReadPoint(v.substr(colon + 1), e.x2, e.y2, nullptr))
            {
                error = "--drag takes X1,Y1:X2,Y2, not " + v;
                return false;
            }
        }
        else if (a == "--wheel")
        {
            e.kind = Event::Wheel;
            std::string n;
            if (!ReadPoint(v, e.x1, e.y1, &n) || !ReadInt(n, e.notches))
            {
                error = "--wheel takes X,Y,NOTCHES, not " + v;
                return false;
            }
        }
        else if (a == "--type")
        {
            e.kind = Event::Type;
            if (!ReadPoint(v, e.x1, e.y1, &e.text))
            {
                error = "--type takes X,Y,TEXT, not " + v;
                return false;
            }
        }
        else if (a == "--choose")
        {
            error = "--choose must follow --right-click X,Y";
            return false;
        }
        else
        {
            error = "unknown option " + a;
            return false;
        }
        if (isEvent)
        {
            // Events keep their command-line order. Run applies them only after every setting
            // option, wherever those settings appeared.
            events.push_back(e);
            shiftNext = false;
        }
    }
    if (outFile.empty())
    {
        error = "no output file given";
        return false;
    }
    return true;
}

bool SnapshotSession::ApplyParams(std::string& error)
{
    // Parameters are applied in command-line order, so a later --param for the same name wins.
    for (const auto& [name, text] : params)
    {
        int idx = -1;
        // The first parameter whose name matches exactly is chosen; prefixes do not match.
        for (int i = 0; i < effect->ParamCount() && idx < 0; ++i)
            if (name == effect->Param(i)->Name())
                idx = i;
        double v = 0.0;
        if (idx < 0)
        {
            error = "unknown parameter " + name;
            return false;
        }
        if (!ReadNumber(text, v))
        {
            error = "--param " + name + " takes a number, not " + text;
            return false;
        }
        // The lock covers setting the value, the change notification and the control update for
        // this one parameter, and is released each iteration.
        PlugLockGuard lock(*effect);
        effect->Param(idx)->SetPlain(v);
        effect->ParamChanged(idx);
        if (IEditorLink* editor = effect->GetGUI())
            editor->PushParamToControls(idx, effect->Param(idx)->Value(), false);
    }
    return true;
}

bool SnapshotSession::Feed(std::string& error)
{
    AudioBuffer audio;
    if (!ReadAudioFile(feedFile, audio, error))
        return false;
    if (audio.channels < 1)
    {
        error = feedFile + " holds no audio";
        return false;
    }
    // Without a rate of its own the session takes the file's.
    if (!sampleRateGiven && audio.sampleRate > 0.0)
        effect->ChangeSampleRate(audio.sampleRate);
    constexpr int kBlock = 512;
    std::vector<double> in0(kBlock), in1(kBlock), out0(kBlock), out1(kBlock);
    // The file is rendered in blocks of 512 frames, the last one shorter: 1000 frames give 512
    // then 488. A mono file feeds channel 0 to both inputs through min(1, channels - 1). Only the
    // first two channels of a wider file are used. The outputs are not kept.
    for (long long start = 0; start < audio.frames; start += kBlock)
    {
        const int n = (int) std::min<long long>(kBlock, audio.frames - start);
        for (int i = 0; i < n; ++i)
        {
            in0[(size_t) i] = audio.at(start + i, 0);
            in1[(size_t) i] = audio.at(start + i, std::min(1, audio.channels - 1));
        }
        double* ins[2] = {in0.data(), in1.data()};
        double* outs[2] = {out0.data(), out1.data()};
        PlugLockGuard lock(*effect);
        effect->RenderBlock(ins, outs, n);
    }
    return true;
}

void SnapshotSession::Settle()
{
    // The window's timer: a text entry finishes on one tick, the redraw comes on the next.
    for (int i = 0; i < 3; ++i)
        gfx->Tick();
}

bool SnapshotSession::Apply(const Event& e, std::string& error)
{
    switch (e.kind)
    {
    case Event::Move:
        // A move only hovers. Every other pointer event also hovers first, with no buttons held,
        // before pressing.
        gfx->DispatchMouseOver(e.x1, e.y1, IMouseKeys());
        break;
    case Event::Click:
        gfx->DispatchMouseOver(e.x1, e.y1, IMouseKeys());
        gfx->DispatchMouseDown(e.x1, e.y1, Keys(true, false, e.shift));
        gfx->DispatchMouseUp(e.x1, e.y1, Keys(true, false, e.shift));
        break;
    case Event::RightClick:
    {
        // The choice is queued before the press, because the menu opens during the click. Without
        // --choose an empty choice is queued. A menu opening is detected by the count of menus
        // growing; a choice with no matching item leaves chosen empty.
        const size_t menusBefore = gfx->Menus().size();
        gfx->QueueMenuChoice(e.hasChoice ? e.text : std::string());
        gfx->DispatchMouseOver(e.x1, e.y1, IMouseKeys());
        gfx->DispatchMouseDown(e.x1, e.y1, Keys(false, true, e.shift));
        gfx->DispatchMouseUp(e.x1, e.y1, Keys(false, true, e.shift));
        if (gfx->Menus().size() == menusBefore)
        {
            error = "no popup menu opens at " + At(e.x1, e.y1);
            return false;
        }
        if (e.hasChoice && gfx->Menus().back().chosen.empty())
        {
            error = "the menu at " + At(e.x1, e.y1) + " has no item \"" + e.text + "\"";
            return false;
        }
        break;
    }
    case Event::Drag:
    {
        const IMouseKeys keys = Keys(true, false, e.shift);
        gfx->DispatchMouseOver(e.x1, e.y1, IMouseKeys());
        gfx->DispatchMouseDown(e.x1, e.y1, keys);
        const int dx = e.x2 - e.x1, dy = e.y2 - e.y1;
        // The number of steps is the larger of the two distances. Example: from 0,0 to 10,3 gives
        // 10 steps, with y at 0,1,1,1,2,2,2,2,3,3 under lround. A zero-length drag sends no drag
        // moves, so steps is never used as a divisor.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        for (int i = 1; i <= steps; ++i)
            gfx->DispatchMouseDrag(e.x1 + (int) std::lround((double) dx * i / steps),
                                   e.y1 + (int) std::lround((double) dy * i / steps), keys);
        gfx->DispatchMouseUp(e.x2, e.y2, keys);
        // The final hover with no buttons follows the release, as the pointer rests after a drag.
        gfx->DispatchMouseOver(e.x2, e.y2, IMouseKeys());
        break;
    }
    case Event::Wheel:
        gfx->DispatchMouseOver(e.x1, e.y1, IMouseKeys());
        gfx->DispatchMouseWheel(e.x1, e.y1, Keys(false, false, e.shift), e.notches);
        break;
    case Event::Type:
    {
        // The text is queued before the click that opens the entry. Shift is never held here.
        // Success means one more text entry was recorded.
        const size_t entriesBefore = gfx->Entries().size();
        gfx->QueueTypedText(e.text);
        gfx->DispatchMouseDown(e.x1, e.y1, Keys(true, false, false));
        gfx->DispatchMouseUp(e.x1, e.y1, Keys(true, false, false));
        if (gfx->Entries().size() == entriesBefore)
        {
            error = "no number display takes typed text at " + At(e.x1, e.y1);
            return false;
        }
        break;
    }
    }
    // Each event gets its timer ticks before the next one, so text entries finish and redraws
    // happen in order.
    Settle();
    return true;
}

bool SnapshotSession::Run(std::string& error)
{
    // Each Run makes a fresh effect; the editor is reached only through its headless graphics, and
    // the dynamic_cast yields null for any other kind.
    effect = std::make_unique<Parvel>();
    gfx = dynamic_cast<IGraphicsHeadless*>(effect->Graphics());
    if (!gfx)
    {
        error = "the effect has no headless editor";
        return false;
    }
    if (!stateIn.empty())
    {
        std::ifstream in(stateIn, std::ios::binary);
        // A missing file reads as no bytes and is reported as unreadable. The size bound keeps the
        // cast to int in range.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        IStateChunk chunk;
        if (in.bad() || bytes.empty() || bytes.size() > (size_t) INT32_MAX)
        {
            error = "cannot read the state file " + stateIn;
            return false;
        }
        chunk.PutBytes(bytes.data(), (int) bytes.size());
        // The blob is checked before the effect's state is touched, so a file that is not a state
        // leaves the effect unchanged.
        if (!XmlStateBlob::Read(chunk, 0))
        {
            error = stateIn + " holds no Parvel state";
            return false;
        }
        PlugLockGuard lock(*effect);
        effect->UnserializeEffectState(chunk, 0);
        effect->RefreshParamControls();
    }
    // Order matters: the restored state first, then --param values over it, then the analyser and
    // size options.
    if (!ApplyParams(error))
        return false;
    if (analyserOn >= 0)
        effect->SetAnalyserOn(analyserOn == 1);
    if (analyserInput >= 0)
        effect->Options().analyserInput = analyserInput == 1;
    if (size >= 0)
        effect->SetEditorSize(size);

    // The rate is set even when not given. Feed may then replace it with the file's rate.
    effect->ChangeSampleRate(sampleRate);
    effect->ChangeBlockSize(512);
    if (!feedFile.empty() && !Feed(error))
        return false;

    // As a host opens the editor: the window first, then the effect's hook.
    gfx->OpenEditorWindow(nullptr);
    effect->EditorOpened();
    Settle();
    for (const Event& e : events)
        if (!Apply(e, error))
            return false;
    Settle();
    // After the last settle a full redraw makes the surface show the final state before it is
    // written.
    gfx->RedrawAll();
    if (!art::WritePng(*gfx->Surface(), outFile))
    {
        error = "cannot write " + outFile;
        return false;
    }

    if (!stateOut.empty())
    {
        IStateChunk chunk;
        effect->SerializeEffectState(chunk);
        // A bypass flag, 1 or 0, is appended after the serialized effect state.
        chunk.PutInt32(effect->IsBypassed() ? 1 : 0);
        std::ofstream out(stateOut, std::ios::binary);
        out.write(reinterpret_cast<const char*>(chunk.Data()), chunk.Size());
        // Closing before the check makes a failed final flush count as a write failure.
        out.close();
        if (!out)
        {
            error = "cannot write " + stateOut;
            return false;
        }
    }
    gfx->CloseEditorWindow();
    effect->EditorClosed();
    return true;
}
