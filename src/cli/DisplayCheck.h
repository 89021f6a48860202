#pragma once
// Whether the windows can be opened at all, decided before the toolkit starts: without a
// display the toolkit's window system platform ends the program with an abort (status 134)
// and several lines about plugins, where one line saying what is missing serves the user.
#include <string>
#include <vector>

struct DisplaySetting {
    std::vector<std::string> Arguments;  // the program's name first
    const char* PlatformVariable;        // QT_QPA_PLATFORM, nullptr when not set
    const char* Display;                 // DISPLAY
    const char* WaylandDisplay;          // WAYLAND_DISPLAY
};

// True when the windows would go to the X11 platform (chosen by the -platform option or
// QT_QPA_PLATFORM, or the toolkit's default when neither names one) and no display is named.
// A platform list with another platform in it ("xcb;offscreen"), or any other platform
// (offscreen, wayland, vnc, ...), is left to the toolkit.
bool NoDisplayForTheWindows(const DisplaySetting& Setting);

// Checks the process's own command line and environment; without a display, prints one line on
// standard error and returns 1, else 0.
int CheckDisplayForTheWindows(int Argc, char** Argv);
