// SPDX-License-Identifier: GPL-3.0-or-later
// parvel-snapshot: makes one instance of the effect on the headless platform, as a host would
// (it reads the user's settings file), applies options, drives the editor like a user and writes
// what the editor shows as a PNG. Exit status 0 on success, 2 for a usage error, an unknown
// parameter or menu item, or a file that cannot be read or written.
#include "SnapshotSession.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const char* const kUsage =
    "usage: parvel-snapshot [options] OUT.png\n"
    "  --size 0|1|2                 editor size (204 x 379, 306 x 569, 408 x 758)\n"
    "  --param NAME=VALUE           a parameter by name, plain value (repeatable)\n"
    "  --state-in FILE              restore a state as the VST3 getState writes it\n"
    "  --state-out FILE             save the state after everything else\n"
    "  --sample-rate HZ             the host's sample rate (default 44100)\n"
    "  --feed WAV                   run an audio file through the effect first\n"
    "  --analyser on|off            the analyser switch\n"
    "  --analyser-input on|off      analyse the input (on) or the output (off)\n"
    "events, in editor pixels, applied in order:\n"
    "  --move X,Y                   the pointer moves there\n"
    "  --click X,Y                  left press and release\n"
    "  --right-click X,Y [--choose PATH]  opens the popup menu there and chooses an item by its\n"
    "                               text, submenus joined by \"/\" (\"Size/Huge\")\n"
    "  --drag X1,Y1:X2,Y2           press, moves in 1-pixel steps, release\n"
    "  --shift                      hold Shift for the next event (a fine drag)\n"
    "  --wheel X,Y,NOTCHES          wheel notches there\n"
    "  --type X,Y,TEXT              click a number display, type TEXT, Enter\n";
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
    {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    SnapshotSession session;
    std::string error;
    if (!session.Parse(args, error) || !session.Run(error))
    {
        std::fprintf(stderr, "parvel-snapshot: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
