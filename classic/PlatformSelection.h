// Choosing the Qt platform for programs whose popups need screen coordinates:
// the classic component places its window at absolute screen coordinates and
// its roll-up moves it across the screen, which a Wayland client cannot do (the
// compositor places its windows; htmlpopup::Popup needs none of this and works
// on any platform without a call). On a Wayland session such programs (the
// demo) therefore ask Qt for its X11 platform ("xcb"), which XWayland serves,
// with Wayland after it: where the X server is missing or refuses the program,
// Qt falls back to Wayland instead of aborting, and the popups open where the
// compositor puts them. A platform the user chose himself (QT_QPA_PLATFORM or
// the "-platform" option) stands.
//
// Call SelectPlatformForPopups before constructing the QApplication.
#pragma once

#include <string>

#include "Export.h"

namespace htmlpopup {

// What the choice depends on, read from the environment and the command line.
struct PlatformEnvironment {
    std::string QtPlatform;       // QT_QPA_PLATFORM
    std::string SessionType;      // XDG_SESSION_TYPE
    bool WaylandDisplay = false;  // WAYLAND_DISPLAY is set
    bool X11Display = false;      // DISPLAY is set
    bool PlatformOption = false;  // "-platform" or "--platform" on the command line
};

// The platform to ask Qt for ("xcb"), or empty to leave the choice to Qt.
HTMLPOPUP_EXPORT std::string ChoosePlatform(const PlatformEnvironment& environment);

// Reads the environment and the arguments and, when ChoosePlatform says so, sets
// QT_QPA_PLATFORM for this process to that platform followed by the session's
// own ("xcb;wayland"). Returns what it set, or empty.
HTMLPOPUP_EXPORT std::string SelectPlatformForPopups(int argc, char** argv);

}  // namespace htmlpopup
