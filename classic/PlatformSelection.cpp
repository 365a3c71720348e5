/*
 * Gathers the environment and the arguments into one structure, decides from that structure alone,
 * and writes the result back to the environment. Qt reads the variable while the application
 * object is constructed, so a later call has no effect.
 */
#include "PlatformSelection.h"

#include <cstdlib>
#include <cstring>

namespace htmlpopup {
namespace {

// Unset and set-but-empty look the same to callers: DISPLAY="" counts as no X server.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool HasPlatformOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg) continue;
        // The forms QGuiApplication itself reads: the option, then the name.
        if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0) return true;
    }
    return false;
}

}  // namespace

std::string ChoosePlatform(const PlatformEnvironment& environment) {
    if (!environment.QtPlatform.empty() || environment.PlatformOption) return {};
    // Either sign of Wayland is enough, but without an X11 display the choice stays with Qt.
    const bool wayland = environment.SessionType == "wayland" || environment.WaylandDisplay;
    if (wayland && environment.X11Display) return "xcb";
    return {};
}

std::string SelectPlatformForPopups(int argc, char** argv) {
    PlatformEnvironment environment;
    environment.QtPlatform = EnvironmentValue("QT_QPA_PLATFORM");
    environment.SessionType = EnvironmentValue("XDG_SESSION_TYPE");
    environment.WaylandDisplay = !EnvironmentValue("WAYLAND_DISPLAY").empty();
    environment.X11Display = !EnvironmentValue("DISPLAY").empty();
    environment.PlatformOption = HasPlatformOption(argc, argv);
    const std::string chosen = ChoosePlatform(environment);
    if (chosen.empty()) return chosen;
    // Qt tries the platforms in order: without an X server it takes Wayland's.
    const std::string platforms = chosen + ";wayland";
    // Overwriting matters when the variable exists but is empty, which ChoosePlatform treats as no
    // choice.
    setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
    return platforms;
}

}  // namespace htmlpopup
