// Reports what happens to the windows at the top of the screen (the root
// window's children) as the X server makes it, for the end-to-end test of the
// toast example: a toast is mapped and slides before a script could find it, an
// event watcher misses none of its moves. Prints "ready" once it listens, then one
// line per event: "map ID", "unmap ID", "move ID X Y WIDTH HEIGHT" (screen
// coordinates, IDs in hexadecimal); ends after TIMEOUT-MS or when killed.
//
//   watch-new-windows TIMEOUT-MS
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: watch-new-windows TIMEOUT-MS\n");
        return 2;
    }
    const long timeout = std::strtol(argv[1], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "watch-new-windows: cannot open the display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                std::printf("map 0x%lx\n", event.xmap.window);
            } else if (event.type == UnmapNotify) {
                std::printf("unmap 0x%lx\n", event.xunmap.window);
            } else if (event.type == ConfigureNotify) {
                const XConfigureEvent& c = event.xconfigure;
                std::printf("move 0x%lx %d %d %d %d\n", c.window, c.x, c.y, c.width, c.height);
            }
            std::fflush(stdout);
        }
        poll(&connection, 1, 50);
    }
    XCloseDisplay(display);
    return 0;
}
