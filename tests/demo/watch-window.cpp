// Reports every move, map and unmap of a window as the X server makes them, for
// the end-to-end tests that follow a popup while it slides: sampling the window's
// place from a script can miss a step, an event cannot. Prints "ready" once it
// listens, then one line per event ("move X Y WIDTH HEIGHT" in screen
// coordinates, "map", "unmap") and ends when the window's top reaches STOP-TOP,
// or with status 1 when TIMEOUT-MS pass first.
//
//   watch-window WINDOW-ID STOP-TOP TIMEOUT-MS
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The window's top left corner in screen coordinates, from an event that gives it
// in its parent's coordinates (or, sent by a window manager, in the screen's).
void ScreenPosition(Display* display, const XConfigureEvent& event, int& x, int& y) {
    x = event.x;
    y = event.y;
    if (event.send_event) return;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, event.window, &root, &parent, &children, &count)) return;
    if (children) XFree(children);
    Window child = 0;
    if (parent != root)
        XTranslateCoordinates(display, parent, root, event.x, event.y, &x, &y, &child);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: watch-window WINDOW-ID STOP-TOP TIMEOUT-MS\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int stopTop = std::atoi(argv[2]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[3]));
    Display* display = XOpenDisplay(nullptr);
    if (!display || window == 0) {
        std::fprintf(stderr, "watch-window: no display or no window\n");
        return 2;
    }
    XSelectInput(display, window, StructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            poll(&connection, 1, static_cast<int>(left.count()) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) std::printf("map\n");
        if (event.type == UnmapNotify) std::printf("unmap\n");
        if (event.type == DestroyNotify) break;
        if (event.type == ConfigureNotify) {
            int x = 0, y = 0;
            ScreenPosition(display, event.xconfigure, x, y);
            std::printf("move %d %d %d %d\n", x, y, event.xconfigure.width,
                        event.xconfigure.height);
            std::fflush(stdout);
            if (y == stopTop) {
                XCloseDisplay(display);
                return 0;
            }
        }
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 1;
}
