// SPDX-License-Identifier: GPL-3.0-or-later
// The design of every filter section of the equaliser from the parameter values. The audio path
// (Parvel::UpdateFilters) and the frequency display, which designs copies of its own so that its
// curves follow the parameters whether or not audio has run since, both use this one function,
// so the display's sections equal the audio's once both have seen the same values.
#pragma once

#include "CutFilterChain.h"
#include "MZTiBiquadParams.h"
#include "ParvelParams.h"

class IPlugBase;

// The plain parameter values the sections are designed from.
struct EqualiserSettings
{
    double freq[kNumBands] = {};
    double q[kNumBands] = {};
    double gain[kNumBands] = {};
    bool loShelf = false;
    bool hiShelf = false;
    double hpFreq = 0.0;
    double hpOrder = 0.0; // as the parameter holds it, 0..7
    double lpFreq = 0.0;
    double lpOrder = 0.0;

    // The current values of the effect's parameters (the indices of ParvelParams.h).
    static EqualiserSettings Read(const IPlugBase& plug);
};

// Where the settings are designed into.
struct EqualiserSections
{
    CutFilterChain* highPass;
    CutFilterChain* lowPass;
    FilterStage::MZTiBiquadParams* bands[kNumBands];
};

// The chain orders the settings give the cut filters; 0 runs that chain not at all.
struct CutOrders
{
    int highPass;
    int lowPass;
};

// Brings the sections up to date with the settings at the sample rate, redesigning only what
// changed (each section's and chain's cache decides). Every value is rounded to single precision
// first; switched-off bands and cut filters are designed all the same, and a chain of order 0
// keeps the design it had. Returns the cut filters' orders.
CutOrders DesignEqualiser(const EqualiserSettings& settings, double sampleRate, const EqualiserSections& sections);
