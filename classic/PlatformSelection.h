// Choosing the Qt platform for programs that show popups. A popup is placed at
// absolute screen coordinates and the roll-up moves it across the screen; a Wayland
// client can do neither, since the compositor places its windows. On a Wayland
// session our programs therefore ask Qt for its X11 platform ("xcb"), which XWayland
// serves, unless the user chose a platform himself (QT_QPA_PLATFORM or the
// "-platform" option). Without an X11 display (no XWayland) Qt's own choice stands
// and popups open wherever the compositor puts them.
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
// QT_QPA_PLATFORM for this process. Returns the platform it set, or empty.
HTMLPOPUP_EXPORT std::string SelectPlatformForPopups(int argc, char** argv);

}  // namespace htmlpopup
