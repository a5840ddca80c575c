// SPDX-License-Identifier: GPL-3.0-or-later
#include "IPlugVST3.h"

#include "IPlugParameter.h"
#include "IPlugVST3View.h"
#include "Vst3Text.h"

#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Every channel starts connected; setBusArrangements and each process block later mark the actual
// connections.
IPlugVST3::IPlugVST3(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                     const char* productName, const char* mfrName, int vendorVersion, int uniqueID, int mfrID,
                     int latency, bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst)
    : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion, uniqueID, mfrID,
                latency, plugDoesMidi, plugDoesChunks, plugIsInst, PluginApi::VST3)
{
    for (int i = 0; i < NInChannels(); ++i)
        InChannel(i)->connected = true;
    for (int i = 0; i < NOutChannels(); ++i)
        OutChannel(i)->connected = true;
    // The latency delay line is made only when the plug-in has input channels.
    if (NInChannels() > 0)
        CreateLatencyDelayLine();
    // Only the labels are stored here; initialize widens them when it adds the buses.
    SetInputBusLabel(0, "Main Input");
    SetOutputBusLabel(0, "Output");
}

// The views hold references to the plug-in, so none is alive here; the list only forgets them.
IPlugVST3::~IPlugVST3()
{
    mViews.clear();
}

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
    // The plug-in lock is held across all of initialize, including the bus and parameter setup and
    // LoadPreset(0).
    PlugLockGuard guard(*this);
    const tresult result = SingleComponentEffect::initialize(context);
    if (context != nullptr)
    {
        IHostApplication* app = nullptr;
        if (context->queryInterface(IHostApplication::iid, (void**) &app) == kResultOk && app != nullptr)
        {
            String128 wide{};
            char name[128] = {};
            if (app->getName(wide) == kResultOk)
            {
                // String128 holds 128 TChars; the last one is zeroed so Narrow stops even when the
                // host filled the whole buffer.
                wide[127] = 0;
                Vst3Text::Narrow(wide, name, (int) sizeof name);
            }
            // When getName fails, name stays all zero and the host is identified with an empty
            // name.
            IdentifyHost(name, 0);
            app->release();
        }
    }
    // Buses and parameters are added only when the base initialize succeeded, but HostIdentified
    // and LoadPreset(0) run either way.
    if (result == kResultOk)
    {
        TChar label[128];
        const int nIn = NInChannels();
        // SpeakerArrangementFor maps only 1 to 6 channels, so with 0 or more than 6 inputs no
        // input bus is added. The output bus is always added, with the empty arrangement beyond
        // six.
        if (nIn >= 1 && nIn <= 6)
        {
            Vst3Text::Widen(InputBusLabel(0), label, 128);
            addAudioInput(label, SpeakerArrangementFor(nIn));
        }
        Vst3Text::Widen(OutputBusLabel(0), label, 128);
        addAudioOutput(label, SpeakerArrangementFor(NOutChannels()));

        // The preset parameter exists only with at least one preset. Its normalised value v
        // selects preset (int)(v * PresetCount()) in ApplyAutomation; with 4 presets, 0.5 selects
        // preset 2.
        if (PresetCount() >= 1)
            parameters.addParameter(STR16("Preset"), nullptr, PresetCount(), 0.0, ParameterInfo::kIsProgramChange,
                                    (int32) kPresetParamId, kRootUnitId);
        // A two-entry list, "off" and "on", whose normalised values are 0 and 1. ApplyAutomation
        // reads anything above 0.5 as bypassed.
        auto* bypass = new StringListParameter(STR16("Bypass"), kBypassParamId, nullptr,
                                               ParameterInfo::kCanAutomate | ParameterInfo::kIsList
                                                   | ParameterInfo::kIsBypass,
                                               kRootUnitId);
        bypass->appendString(STR16("off"));
        bypass->appendString(STR16("on"));
        parameters.addParameter(bypass);
        // Plug-in parameters get ids equal to their index, 0 to ParamCount()-1. The other methods
        // rely on this with id < ParamCount(); the preset and bypass ids lie far above that range.
        for (int i = 0; i < ParamCount(); ++i)
            parameters.addParameter(new IPlugParameter(Param(i), (ParamID) i));
    }
    HostIdentified();
    LoadPreset(0);
    return result;
}

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
    ActivationChanged(state != 0);
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamStringByValue(ParamID id, ParamValue value, String128 string)
{
    // Bypass, preset and unknown ids have no base parameter to format, so they answer
    // kResultFalse.
    if (string == nullptr || id >= (ParamID) ParamCount())
        return kResultFalse;
    Vst3Text::Widen(Param((int) id)->FormatValue(value, true, true).c_str(), string, 128);
    return kResultOk;
}

ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plain)
{
    // Ids with no base parameter get plain back unchanged.
    if (id >= (ParamID) ParamCount())
        return plain;
    return Param((int) id)->NormalizedOf(plain);
}

ParamValue PLUGIN_API IPlugVST3::getParamNormalized(ParamID id)
{
    if (id == kBypassParamId)
        return mBypassValue.load(std::memory_order_relaxed);
    // With no presets the preset id falls through and reads 0.0.
    if (id == kPresetParamId && PresetCount() >= 1)
        return mPresetValue.load(std::memory_order_relaxed);
    if (id < (ParamID) ParamCount())
        return Param((int) id)->NormalizedValue();
    return 0.0;
}

tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID id, ParamValue value)
{
    // NaN and infinite values are refused before any store.
    if (!std::isfinite(value))
        return kResultFalse;
    // The controller's side only: the processor bypasses or loads a preset when the value
    // arrives in process.
    if (id == kBypassParamId || (id == kPresetParamId && PresetCount() >= 1))
    {
        (id == kBypassParamId ? mBypassValue : mPresetValue).store(std::clamp(value, 0.0, 1.0), std::memory_order_relaxed);
        return kResultOk;
    }
    if (id >= (ParamID) ParamCount())
        return kResultFalse;
    // Written without the plug-in lock; only the record's atomic value changes.
    Param((int) id)->SetFromNormalized(value);
    return kResultOk;
}

void IPlugVST3::TakeBypass(bool bypassed)
{
    // The processor's state changes first, then the controller's value becomes exactly 0.0 or 1.0.
    SetBypassed(bypassed);
    mBypassValue.store(bypassed ? 1.0 : 0.0, std::memory_order_relaxed);
}

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
    // Only the editor view type is made; any other name, or null, gets no view.
    if (name == nullptr || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    auto* view = new IPlugVST3View(this);
    // The list does not own the view; RemoveView takes it out when the view is destroyed.
    mViews.push_back(view);
    return view;
}

void IPlugVST3::BeginParamGesture(int paramIdx)
{
    // Until the host sets componentHandler, gestures and edits are dropped without notice.
    if (componentHandler != nullptr)
        componentHandler->beginEdit((ParamID) paramIdx);
}

void IPlugVST3::NotifyHostParamValue(int paramIdx, double normalized)
{
    if (componentHandler != nullptr)
        componentHandler->performEdit((ParamID) paramIdx, normalized);
}

void IPlugVST3::EndParamGesture(int paramIdx)
{
    if (componentHandler != nullptr)
        componentHandler->endEdit((ParamID) paramIdx);
}

bool IPlugVST3::IsOfflineRender()
{
    // processMode is the one stored by the last accepted setupProcessing.
    return processSetup.processMode == kOffline;
}

int IPlugVST3::GetSamplePosition()
{
    // projectTimeSamples is narrowed to int.
    return (int) mProcessContext.projectTimeSamples;
}

// mProcessContext is copied at the start of each process that brings a context. Before that it is
// zero-initialised, so the tempo reads 0.
double IPlugVST3::GetTempoBpm()
{
    return mProcessContext.tempo;
}

void IPlugVST3::GetTimeSignature(int& numerator, int& denominator)
{
    numerator = mProcessContext.timeSigNumerator;
    denominator = mProcessContext.timeSigDenominator;
}

void IPlugVST3::GetTransportInfo(TransportInfo& info)
{
    info.tempo = mProcessContext.tempo;
    info.samplePos = (double) mProcessContext.projectTimeSamples;
    info.ppqPos = mProcessContext.projectTimeMusic;
    info.lastBar = mProcessContext.barPositionMusic;
    info.cycleStart = mProcessContext.cycleStartMusic;
    info.cycleEnd = mProcessContext.cycleEndMusic;
    info.numerator = mProcessContext.timeSigNumerator;
    info.denominator = mProcessContext.timeSigDenominator;
    info.transportRunning = (mProcessContext.state & ProcessContext::kPlaying) != 0;
    info.loopActive = (mProcessContext.state & ProcessContext::kCycleActive) != 0;
}

void IPlugVST3::SetLatencySamples(int samples)
{
    // The base stores the latency first, so when restartComponent makes the host query
    // getLatencySamples, GetLatency already returns the new value.
    IPlugBase::SetLatencySamples(samples);
    if (componentHandler != nullptr)
        componentHandler->restartComponent(kLatencyChanged);
}

void IPlugVST3::ShowHostParamMenu(int paramIdx, int x, int y)
{
    // The menu is anchored to the oldest view; without a view or a handler nothing is shown.
    IPlugVST3View* view = FirstView();
    if (componentHandler == nullptr || view == nullptr)
        return;
    IComponentHandler3* handler3 = nullptr;
    // IComponentHandler3 is optional for hosts; the reference taken here is released at the end.
    if (componentHandler->queryInterface(IComponentHandler3::iid, (void**) &handler3) != kResultOk
        || handler3 == nullptr)
        return;
    const ParamID id = (ParamID) paramIdx;
    // The menu is built for this one parameter id and popped up at x, y; a host without menus
    // returns null.
    if (IContextMenu* menu = handler3->createContextMenu(view, &id))
    {
        menu->popup((UCoord) x, (UCoord) y);
        menu->release();
    }
    handler3->release();
}

void IPlugVST3::RequestEditorResize(int width, int height)
{
    if (GetGUI() == nullptr)
        return;
    // The host answers with onSize on the view, as a rule from within its resizeView, and the
    // editor is rebuilt there. Without a view or a frame, or when the host does not answer at
    // once, the rebuild happens here, so the editor is never left without controls.
    IPlugVST3View* view = FirstView();
    // A true result means the view has passed the request to the host, which rebuilds the editor
    // through onSize.
    if (view && view->RequestResize(width, height))
        return;
    EditorResized();
}

void IPlugVST3::RemoveView(IPlugVST3View* view)
{
    // Erase-remove drops every entry of this view; a view not in the list leaves it unchanged.
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
}
