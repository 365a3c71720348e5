/*
 * Checks three helpers apart from any popup window: the choice of a Qt platform, a pause that
 * keeps handling events, and the reporting of exceptions. The platform choice is a plain table of
 * inputs and results. The pause reads its clock through a callback, so the test decides how time
 * passes. The failure reporter is shared state that outlives a test and has to be put back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ErrorReporting.h"
#include "EventPause.h"
#include "PlatformSelection.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

TEST(PlatformSelection, AsksForX11OnlyOnAWaylandSessionWithXWaylandAndNoChoiceOfTheUser) {
    struct Case {
        PlatformEnvironment environment;
        std::string expected;
    };
    const Case cases[] = {
        {{"", "wayland", true, true, false}, "xcb"},
        {{"", "", true, true, false}, "xcb"},             // WAYLAND_DISPLAY alone
        {{"", "wayland", false, true, false}, "xcb"},     // the session type alone
        {{"", "wayland", true, false, false}, ""},        // no XWayland
        {{"wayland", "wayland", true, true, false}, ""},  // QT_QPA_PLATFORM chosen
        {{"", "wayland", true, true, true}, ""},          // -platform given
        {{"", "x11", false, true, false}, ""},            // an X11 session
        {{"", "", false, false, false}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePlatform(c.environment), c.expected)
            << c.environment.QtPlatform << "/" << c.environment.SessionType << "/"
            << c.environment.WaylandDisplay << c.environment.X11Display
            << c.environment.PlatformOption;
}

TEST(EventPause, LastsTheGivenTicksAcrossTheWrapAndHandlesEvents) {
    EnsureWidgetApplication();
    // The clock moves one tick per reading, so 50 ticks take 51 readings: 1000 to 1050. From
    // 0xFFFFFFFF the second reading is 0, and only an unsigned 32-bit difference still counts to
    // 50.
    for (std::uint32_t start : {1000u, 0xFFFFFFFFu - 20, 0xFFFFFFFFu}) {
        std::uint32_t now = start;
        std::vector<std::uint32_t> readings;
        bool handled = false;
        // Queued, so it runs only if the pause really handles events.
        QMetaObject::invokeMethod(
            qApp, [&] { handled = true; }, Qt::QueuedConnection);
        PauseProcessingEvents(50, [&] {
            readings.push_back(now);
            return now++;
        });
        ASSERT_EQ(readings.size(), 51u) << start;
        EXPECT_EQ(static_cast<std::uint32_t>(readings.back() - readings.front()), 50u);
        EXPECT_TRUE(handled) << start;
    }
}

TEST(ErrorReporting, ReportsToTheInstalledReporterButNotFromInsideIt) {
    std::vector<std::string> reported;
    const TFailureReporter previous = SetFailureReporter([&](const std::string& message) {
        reported.push_back(message);
        ReportEventFailure("while reporting");  // written on standard error only
    });
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("first"); }));
    EXPECT_FALSE(RunGuarded([] { throw 42; }));
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_EQ(reported, (std::vector<std::string>{"first", "Unknown exception"}));
    // A reporter that throws must not let its exception out of RunGuarded, which still returns
    // false.
    SetFailureReporter([](const std::string&) { throw std::runtime_error("reporter"); });
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("survives"); }));
    SetFailureReporter(previous);
}

}  // namespace
}  // namespace htmlpopup
