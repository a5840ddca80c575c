// SPDX-License-Identifier: GPL-3.0-or-later
// What parvel-snapshot does, step by step: the options it read, the instance it drives and the
// events it applies in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Parvel;
class IGraphicsHeadless;

class SnapshotSession
{
public:
    SnapshotSession();
    ~SnapshotSession();

    // Reads the command line; false and a message on a usage error.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    // Makes the instance, applies everything and writes the PNG; false and a message on failure.
    bool Run(std::string& error);

private:
    struct Event
    {
        enum Kind
        {
            Move,
            Click,
            RightClick,
            Drag,
            Wheel,
            Type,
        } kind;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, notches = 0;
        bool shift = false;
        std::string text; // the menu path of a right click, the typed text
        bool hasChoice = false;
    };

    bool ApplyParams(std::string& error);
    bool Feed(std::string& error);
    bool Apply(const Event& e, std::string& error);
    void Settle();

    int size = -1;
    std::vector<std::pair<std::string, std::string>> params;
    std::string stateIn, stateOut, feedFile, outFile;
    double sampleRate = 44100.0;
    bool sampleRateGiven = false;
    int analyserOn = -1, analyserInput = -1;
    std::vector<Event> events;

    std::unique_ptr<Parvel> effect;
    IGraphicsHeadless* gfx = nullptr;
};
