// SPDX-License-Identifier: GPL-3.0-or-later
// parvel-render: a command-line VST3 and VST2 host. It loads a VST3 module as a host does and
// creates its audio effect class through the factory, or (--vst2) loads a VST 2.4 plug-in and
// makes one through its entry point, and renders a WAV file (or the embedded sweep)
// through it, using nothing but the plug-in interfaces. Exit status: 0 on success, 2 for bad
// arguments, 1 when loading, processing or file I/O fails.
#include "ComponentHandler.h"
#include "HostApplication.h"
#include "ParameterChanges.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RenderCommon.h"
#include "RenderSession.h"
#include "SweepSignal.h"
#include "WavFile.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

#ifndef PARVEL_DEFAULT_MODULE
// A relative default, so without --module the bundle is looked for in the current directory; the
// build may define the macro before this point.
#define PARVEL_DEFAULT_MODULE "Parvel.vst3"
#endif

namespace
{
using Options = RenderOptions;

void PrintUsage(FILE* to)
{
    std::fprintf(to,
                 "usage: parvel-render [options] [IN.wav|-] [OUT.wav]\n"
                 "Renders IN.wav (or, without it or with -, a 5 s log sweep 20 Hz..20 kHz at -6 dBFS)\n"
                 "through a VST3 module (or a VST2 plug-in) into OUT.wav (default out.wav, 32-bit float).\n"
                 "  --param NAME=VALUE   set parameter NAME (its title) to a plain VALUE (repeatable)\n"
                 "  --sample-rate HZ     processing rate (default: the input's, or 48000)\n"
                 "  --block N            block size (default 512)\n"
                 "  --mono               one channel in and out (default stereo)\n"
                 "  --double             64-bit processing\n"
                 "  --bypass             render with the plug-in bypassed\n"
                 "  --state-in FILE      restore these state bytes before processing\n"
                 "  --state-out FILE     save the state after processing\n"
                 "  --levels F1,F2,...   print the gain of the rendered sweep at these frequencies\n"
                 "  --info               print factory, class and parameter information and exit\n"
                 "  --module PATH        the .vst3 bundle (default %s)\n"
                 "  --vst2 PATH          render through the VST2 plug-in PATH (a .so) instead; a parameter's\n"
                 "                       NAME may be the name the plug-in reports or the full name it cuts,\n"
                 "                       VALUE goes to the plug-in as text (a switch also takes 0 or 1);\n"
                 "                       the state is the plug-in's program chunk\n",
                 PARVEL_DEFAULT_MODULE);
}

bool ParseDouble(const std::string& text, double& value)
{
    // Empty text is refused here because strtod on it gives zero with end at the terminator, which
    // the test below would accept.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed and the result finite, so "48k", "nan" and "inf" are
    // refused.
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

// Options are taken left to right: a repeated --block, --sample-rate, --module or --vst2 keeps its
// last value, while --param and --levels accumulate; at most two positionals remain, input then
// output.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Takes the following argument as this option's value and moves i past it; at the end of
        // argv it sets error and fails.
        auto next = [&](std::string& to) {
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return false;
            }
            to = argv[++i];
            return true;
        };
        std::string value;
        if (arg == "--param")
        {
            if (!next(value))
                return false;
            const size_t eq = value.find('=');
            // Only the first '=' splits and the name must be non-empty, so "Q=1=2" gives name "Q"
            // and value "1=2", which Run later rejects as not a number.
            if (eq == std::string::npos || eq == 0)
            {
                error = "--param wants NAME=VALUE, got \"" + value + "\"";
                return false;
            }
            o.params.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        }
        else if (arg == "--sample-rate")
        {
            if (!next(value) || !ParseDouble(value, o.sampleRate) || o.sampleRate < 1000.0 || o.sampleRate > 768000.0)
            {
                // If next failed it already wrote "needs a value", and that message is kept; the
                // range message is only for a bad or out-of-range number.
                error = error.empty() ? "--sample-rate wants a rate from 1000 to 768000 Hz, got \"" + value + "\"" : error;
                return false;
            }
        }
        else if (arg == "--block")
        {
            double n = 0;
            // The count is parsed as a double and must equal its floor, so "512" and "1e3" pass
            // while "64.5" and "0" fail.
            if (!next(value) || !ParseDouble(value, n) || n < 1 || n > 65536 || n != std::floor(n))
            {
                error = error.empty() ? "--block wants a whole number from 1 to 65536, got \"" + value + "\"" : error;
                return false;
            }
            o.blockSize = (int) n;
        }
        else if (arg == "--levels")
        {
            if (!next(value))
                return false;
            size_t start = 0;
            // The <= bound lets a trailing comma yield an empty last item, which ParseDouble
            // refuses, so "100,1000," fails on its third item.
            while (start <= value.size())
            {
                const size_t comma = value.find(',', start);
                const std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                double hz = 0;
                if (!ParseDouble(item, hz) || hz <= 0)
                {
                    error = "--levels wants frequencies in Hz separated by commas, got \"" + value + "\"";
                    return false;
                }
                o.levels.push_back(hz);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
        else if (arg == "--mono")
            o.mono = true;
        else if (arg == "--double")
            o.doublePrecision = true;
        else if (arg == "--bypass")
            o.bypass = true;
        else if (arg == "--info")
            o.info = true;
        else if (arg == "--state-in")
        {
            if (!next(o.stateIn))
                return false;
        }
        else if (arg == "--state-out")
        {
            if (!next(o.stateOut))
                return false;
        }
        else if (arg == "--module")
        {
            if (!next(o.modulePath))
                return false;
        }
        else if (arg == "--vst2")
        {
            if (!next(o.vst2Path))
                return false;
        }
        else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
        {
            error = "unknown option " + arg;
            return false;
        }
        else
            positional.push_back(arg);
    }
    if (positional.size() > 2)
    {
        error = "too many file arguments";
        return false;
    }
    // "-" as the first positional leaves input empty, which selects the sweep; output keeps its
    // default unless a second positional is given.
    if (!positional.empty() && positional[0] != "-")
        o.input = positional[0];
    if (positional.size() == 2)
        o.output = positional[1];
    // --levels measures the embedded sweep, so it cannot be combined with an input file.
    if (!o.levels.empty() && !o.input.empty())
    {
        error = "--levels measures the embedded sweep; give no input file";
        return false;
    }
    return true;
}

// Copies UTF-16 code units up to the first zero or max, whichever comes first, turning every unit
// from 128 up into '?', so non-ASCII titles print and compare in that form.
std::string Narrow(const TChar* text, size_t max)
{
    std::string out;
    for (size_t i = 0; i < max && text[i] != 0; ++i)
        out.push_back(text[i] < 128 ? (char) text[i] : '?');
    return out;
}

// Sixteen bytes, each written as two uppercase hex digits, give a 32-character id; digits holds
// two digits and the terminator.
std::string HexId(const TUID id)
{
    std::string out;
    char digits[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(digits, sizeof digits, "%02X", (unsigned) (unsigned char) id[i]);
        out += digits;
    }
    return out;
}

void PrintInfo(IPluginFactory* factory, PluginInstance& plugin)
{
    PFactoryInfo f{};
    if (factory->getFactoryInfo(&f) == kResultOk)
        std::printf("factory: vendor \"%s\", url \"%s\", email \"%s\", flags %d\n", f.vendor, f.url, f.email, f.flags);
    // The factory is queried for IPluginFactory2; when it is absent or getClassInfo2 fails for a
    // class, the loop prints the basic PClassInfo fields instead.
    FUnknownPtr<IPluginFactory2> factory2(factory);
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo2 c{};
        if (factory2 && factory2->getClassInfo2(i, &c) == kResultOk)
            std::printf("class %d: cid %s, name \"%s\", category \"%s\", subcategories \"%s\", version \"%s\", "
                        "sdk \"%s\", vendor \"%s\", cardinality %d, flags %u\n",
                        (int) i, HexId(c.cid).c_str(), c.name, c.category, c.subCategories, c.version, c.sdkVersion,
                        c.vendor, c.cardinality, c.classFlags);
        else
        {
            PClassInfo b{};
            if (factory->getClassInfo(i, &b) == kResultOk)
                std::printf("class %d: cid %s, name \"%s\", category \"%s\"\n", (int) i, HexId(b.cid).c_str(), b.name,
                            b.category);
        }
    }
    IEditController* ec = plugin.controller;
    std::printf("parameters: %d\n", (int) ec->getParameterCount());
    for (int32 i = 0; i < ec->getParameterCount(); ++i)
    {
        ParameterInfo p{};
        if (ec->getParameterInfo(i, p) != kResultOk)
            continue;
        String128 text{};
        // The default appears twice: as a plain number through normalizedParamToPlain and as the
        // controller's own text for it, or "no text" when the controller gives none.
        const bool hasText = ec->getParamStringByValue(p.id, p.defaultNormalizedValue, text) == kResultOk;
        std::printf("  %d: id %u, title \"%s\", units \"%s\", steps %d, default %g (%s)\n", (int) i, (unsigned) p.id,
                    Narrow(p.title, 128).c_str(), Narrow(p.units, 128).c_str(), (int) p.stepCount,
                    ec->normalizedParamToPlain(p.id, p.defaultNormalizedValue),
                    hasText ? ("\"" + Narrow(text, 128) + "\"").c_str() : "no text");
    }
}

// Returns the first parameter whose narrowed title equals title exactly; case and spaces matter,
// and each non-ASCII character must be written as '?'.
bool FindParameter(IEditController* ec, const std::string& title, ParameterInfo& found)
{
    for (int32 i = 0; i < ec->getParameterCount(); ++i)
    {
        ParameterInfo p{};
        if (ec->getParameterInfo(i, p) == kResultOk && Narrow(p.title, 128) == title)
        {
            found = p;
            return true;
        }
    }
    return false;
}

// Takes the first parameter flagged kIsBypass; id is written only when one is found.
bool FindBypass(IEditController* ec, ParamID& id)
{
    for (int32 i = 0; i < ec->getParameterCount(); ++i)
    {
        ParameterInfo p{};
        if (ec->getParameterInfo(i, p) == kResultOk && (p.flags & ParameterInfo::kIsBypass) != 0)
        {
            id = p.id;
            return true;
        }
    }
    return false;
}

int Run(int argc, char** argv)
{
    Options o;
    o.modulePath = PARVEL_DEFAULT_MODULE;
    std::string error;
    // Help is looked for before parsing, so --help works even beside arguments ParseArgs would
    // refuse.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            PrintUsage(stdout);
            return 0;
        }
    if (!ParseArgs(argc, argv, o, error))
    {
        PrintUsage(stderr);
        return Fail(kExitUsage, error);
    }
    // With --vst2 no VST3 module is loaded and the exit status is RunVst2Render's.
    if (!o.vst2Path.empty())
        return RunVst2Render(o);

    std::unique_ptr<PluginModule> module = PluginModule::Load(o.modulePath, error);
    if (!module)
        return Fail(kExitFailure, error);
    HostApplication host;
    ComponentHandler handler;
    // plugin is declared after module, host and handler, so it is destroyed first and never
    // outlives the library or the objects it was given.
    std::unique_ptr<PluginInstance> plugin = PluginInstance::Create(module->factory(), &host, error);
    if (!plugin)
        return Fail(kExitFailure, error);
    IEditController* ec = plugin->controller;
    ec->setComponentHandler(&handler);

    if (o.info)
    {
        PrintInfo(module->factory(), *plugin);
        return 0;
    }

    ParameterChanges changes;
    // Each plain value is converted by the controller and goes both into changes, which the render
    // session receives, and into the controller, so both sides see the same normalised value.
    for (const auto& [name, text] : o.params)
    {
        ParameterInfo p{};
        if (!FindParameter(ec, name, p))
            return Fail(kExitUsage, "no parameter is called \"" + name + "\" (see --info)");
        double plain = 0;
        if (!ParseDouble(text, plain))
            return Fail(kExitUsage, "\"" + text + "\" is not a number (parameter \"" + name + "\")");
        const double normalized = ec->plainParamToNormalized(p.id, plain);
        changes.add(p.id, normalized);
        ec->setParamNormalized(p.id, normalized);
    }
    // Bypass is queued at normalised 1.0 in changes only; the controller's value is left alone.
    if (o.bypass)
    {
        ParamID bypassId = 0;
        if (!FindBypass(ec, bypassId))
            return Fail(kExitFailure, "the plug-in has no bypass parameter");
        changes.add(bypassId, 1.0);
    }

    AudioBuffer source;
    const SweepSpec sweep;
    double rate = 0;
    // The source is either the input file or the sweep, and rate comes back from LoadSource as the
    // rate the session runs at.
    if (!LoadSource(o, sweep, source, rate, error))
        return Fail(kExitFailure, error);

    // The queued parameter changes reach the processor only inside render, so on the processor
    // side they take effect after this restored state.
    if (!o.stateIn.empty())
    {
        std::vector<char> bytes;
        if (!ReadBytes(o.stateIn, bytes))
            return Fail(kExitFailure, "cannot read " + o.stateIn);
        IPtr<MemoryStream> stream(new MemoryStream(), false);
        int32 written = 0;
        // An empty state file writes nothing, leaving an empty stream for the plug-in to accept or
        // refuse.
        if (!bytes.empty())
            stream->write(bytes.data(), (int32) bytes.size(), &written);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        if (plugin->component->setState(stream) != kResultOk)
            return Fail(kExitFailure, "the plug-in refused the state in " + o.stateIn);
        if (plugin->separateController)
        {
            // The component's read left the position at the end, so the stream is rewound before a
            // separate controller reads the same bytes.
            stream->seek(0, IBStream::kIBSeekSet, nullptr);
            ec->setComponentState(stream);
        }
    }

    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = o.blockSize;
    settings.channels = o.mono ? 1 : 2;
    settings.doublePrecision = o.doublePrecision;
    AudioBuffer rendered;
    {
        RenderSession session(*plugin, settings);
        if (!session.prepare(error))
            return Fail(kExitFailure, error);
        if (!session.render(source, rendered, changes, ProgressLine(source, rate), error))
            return Fail(kExitFailure, error);
    }

    if (!o.stateOut.empty())
    {
        IPtr<MemoryStream> stream(new MemoryStream(), false);
        // getState runs after rendering, so the saved bytes include the parameter changes
        // processed during the render.
        if (plugin->component->getState(stream) != kResultOk)
            return Fail(kExitFailure, "the plug-in could not save its state");
        if (!WriteBytes(o.stateOut, stream->getData(), (size_t) stream->getSize()))
            return Fail(kExitFailure, "cannot write " + o.stateOut);
    }
    // FinishRender's return value becomes the exit status of the whole run.
    return FinishRender(o, sweep, source, rendered);
}
} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
