// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestBinding.h"

// Passes every argument through to IPlugBase and adds PluginApi::VST3 as the plug-in API.
ITestBinding::ITestBinding(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                           const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
                           int mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst)
    : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion, uniqueID, mfrID,
                latency, plugDoesMidi, plugDoesChunks, plugIsInst, PluginApi::VST3)
{
}

void ITestBinding::BeginParamGesture(int paramIdx)
{
    // Begins, values and ends are kept in separate lists, each in call order, so a test can
    // compare the three for one gesture.
    gestureBegins.push_back(paramIdx);
}

void ITestBinding::NotifyHostParamValue(int paramIdx, double normalized)
{
    hostValues.emplace_back(paramIdx, normalized);
}

void ITestBinding::EndParamGesture(int paramIdx)
{
    gestureEnds.push_back(paramIdx);
}

void ITestBinding::NotifyHostPresetChanged()
{
    ++presetChangedNotifications;
}

int ITestBinding::GetSamplePosition()
{
    // The transport's sample position is truncated to int by the cast.
    return (int) transport.samplePos;
}

double ITestBinding::GetTempoBpm()
{
    return transport.tempo;
}

void ITestBinding::GetTimeSignature(int& numerator, int& denominator)
{
    numerator = transport.numerator;
    denominator = transport.denominator;
}

void ITestBinding::GetTransportInfo(TransportInfo& info)
{
    // Copies the whole transport, whatever a test has set in it.
    info = transport;
}

void ITestBinding::RequestEditorResize(int width, int height)
{
    // Recorded before EditorResized is called, so the request is in the list whether it is
    // answered or not.
    resizeRequests.emplace_back(width, height);
    // A host that resizes its window at once and reports back, as VST2 hosts do.
    if (answerResizeRequests)
        EditorResized();
}

bool ITestBinding::SendMidiToHost(const MidiMessage& msg)
{
    midiSent.push_back(msg);
    // Every message is kept and reported as sent.
    return true;
}

void ITestBinding::ShowHostParamMenu(int paramIdx, int x, int y)
{
    hostParamMenus.push_back({paramIdx, x, y});
}
