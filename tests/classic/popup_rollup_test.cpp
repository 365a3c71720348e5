/*
 * Checks how RollupPopup raises the window from the bottom of the work area, with time supplied by
 * the fixture's Tick. The call blocks until the roll-up ends, but reads the clock and runs the
 * event loop in its pauses. The readings record the window's places in tops, and actions queued by
 * During cut in between steps. Places are recorded only once windowSeen is set, so tests that
 * compare them show the popup first.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <functional>
#include <memory>
#include <vector>

#include "HTMLPopup.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

// Roll-ups timed by a fake clock that also notes where the window is at every
// reading, so the test sees each step and the time between steps.
class RollupTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Position plus size is one past the last pixel, unlike QRect::right(), so a window with
        // its top at cy starts just below the work area.
        cx = area.x() + area.width();
        cy = area.y() + area.height();
        form = std::make_unique<TestForm>();
        form->show();
        popup = new THTMLPopup(form.get());
        popup->PopupWidth = 150;
        popup->PopupHeight = 150;
        popup->SetTickSource([this] { return Tick(); });
    }
    void TearDown() override { form.reset(); }

    std::uint32_t Tick() {
        // Each reading moves time on by 5, so no real waiting is needed. A place is noted only
        // when it changes, with the tick at which it was first seen.
        ticks += 5;
        if (THTMLPopupWindow* window = windowSeen) {
            if (tops.empty() || tops.back() != window->Top()) {
                tops.push_back(window->Top());
                tickAtTop.push_back(ticks);
            }
        }
        return ticks;
    }
    // Runs `action` from the event loop, once `when` holds (looked at every pause).
    void During(std::function<bool()> when, std::function<void()> action) {
        pending = [this, when, action] {
            // Queued anew rather than looped, because the roll-up must get control back and move
            // the window before the condition can come true.
            if (!when()) {
                QMetaObject::invokeMethod(qApp, pending, Qt::QueuedConnection);
                return;
            }
            action();
        };
        QMetaObject::invokeMethod(qApp, pending, Qt::QueuedConnection);
    }
    // The last move need not be followed by a clock reading. No tick is stored for it, so tops can
    // be longer than tickAtTop.
    void NoteFinalTop() {
        if (tops.empty() || tops.back() != windowSeen->Top()) tops.push_back(windowSeen->Top());
    }
    // Turns pixels risen into window tops: 20 becomes cy - 20.
    std::vector<int> Expected(std::vector<int> offsets) const {
        for (int& offset : offsets) offset = cy - offset;
        return offsets;
    }

    int cx = 0, cy = 0;
    std::unique_ptr<TestForm> form;
    THTMLPopup* popup = nullptr;
    THTMLPopupWindow* windowSeen = nullptr;
    std::uint32_t ticks = 0;
    std::vector<int> tops;
    std::vector<std::uint32_t> tickAtTop;
    std::function<void()> pending;
};

TEST_F(RollupTest, RisesInEightStepsOfAtLeastFiftyMillisecondsToTheWorkAreaBottom) {
    popup->ShowPopup();  // the window exists, so the clock can watch it
    windowSeen = popup->Window();
    popup->RollupPopup();
    NoteFinalTop();
    // Seven steps of 20 reach 140, and a shorter eighth ends at the full height of 150.
    EXPECT_EQ(tops, Expected({0, 20, 40, 60, 80, 100, 120, 140, 150}));
    for (size_t i = 1; i < tickAtTop.size(); ++i)
        EXPECT_GE(tickAtTop[i] - tickAtTop[i - 1], 50u) << "step " << i;
    EXPECT_EQ(windowSeen->Left(), cx - 170);
    EXPECT_EQ(windowSeen->Top(), cy - 150);
    // The left edge leaves a gap of 20 beside the width of 150. PopupTop keeps the start place,
    // not the final one.
    EXPECT_EQ(popup->PopupLeft, cx - 170);
    EXPECT_EQ(popup->PopupTop, cy);
    EXPECT_TRUE(windowSeen->Visible());
    // A plain show afterwards goes back to the start place.
    popup->ShowPopup();
    EXPECT_EQ(windowSeen->Top(), cy);
}

TEST_F(RollupTest, AWindowOfHeightZeroDoesNotMove) {
    popup->PopupHeight = 0;
    popup->RollupPopup();
    EXPECT_EQ(popup->Window()->Top(), cy);
    // Tick counts even while windowSeen is null, so 0 means the clock was never read.
    EXPECT_EQ(ticks, 0u);
}

TEST_F(RollupTest, HideDuringTheRollupLeavesTheWindowHiddenAtItsFinalPlace) {
    popup->ShowPopup();
    windowSeen = popup->Window();
    // Hiding does not stop the roll-up; it runs to its end unseen.
    During([] { return true; }, [this] { popup->HidePopup(); });
    popup->RollupPopup();
    EXPECT_FALSE(windowSeen->Visible());
    EXPECT_EQ(windowSeen->Top(), cy - 150);
}

TEST_F(RollupTest, ShowDuringTheRollupPutsTheWindowBackAtTheStart) {
    popup->ShowPopup();
    windowSeen = popup->Window();
    During([this] { return windowSeen->Top() == cy - 60; }, [this] { popup->ShowPopup(); });
    popup->RollupPopup();
    NoteFinalTop();
    // After the show at 60, the same roll-up climbs the whole height again.
    EXPECT_EQ(tops, Expected({0, 20, 40, 60, 0, 20, 40, 60, 80, 100, 120, 140, 150}));
    EXPECT_TRUE(windowSeen->Visible());
}

TEST_F(RollupTest, ASecondRollupStartsOverAndTheFirstThenEnds) {
    popup->ShowPopup();
    windowSeen = popup->Window();
    bool nestedReturned = false;
    During([this] { return windowSeen->Top() == cy - 60; },
           [&] {
               popup->RollupPopup();
               nestedReturned = true;
           });
    popup->RollupPopup();
    NoteFinalTop();
    EXPECT_TRUE(nestedReturned);
    // The inner roll-up finishes inside a pause of the outer one, which then adds no further move.
    EXPECT_EQ(tops, Expected({0, 20, 40, 60, 0, 20, 40, 60, 80, 100, 120, 140, 150}));
}

TEST_F(RollupTest, APopupDestroyedDuringItsRollupIsNotTouchedAgain) {
    popup->ShowPopup();
    windowSeen = popup->Window();
    During([this] { return windowSeen->Top() == cy - 40; },
           [this] {
               delete popup;
               popup = nullptr;
           });
    THTMLPopup* rolling = popup;
    rolling->RollupPopup();
    EXPECT_EQ(popup, nullptr);
    // The window stays where it was when the popup went.
    EXPECT_EQ(windowSeen->Top(), cy - 40);
    EXPECT_TRUE(windowSeen->Visible());
}

TEST_F(RollupTest, APauseAcrossTheTickWrapLastsFiftyMilliseconds) {
    // The 14th reading gives 0xFFFFFFFF and the 15th wraps to 4. Unsigned subtraction still works
    // across that: 4 - 0xFFFFFFFA is 10, two readings.
    ticks = 0xFFFFFFFFu - 70;
    popup->ShowPopup();
    windowSeen = popup->Window();
    popup->RollupPopup();
    NoteFinalTop();
    EXPECT_EQ(tops, Expected({0, 20, 40, 60, 80, 100, 120, 140, 150}));
    for (size_t i = 1; i < tickAtTop.size(); ++i) {
        const std::uint32_t elapsed = tickAtTop[i] - tickAtTop[i - 1];
        EXPECT_GE(elapsed, 50u) << "step " << i;
        EXPECT_LE(elapsed, 60u) << "step " << i;
    }
}

TEST_F(RollupTest, RunsOnTheSystemClockToo) {
    popup->SetTickSource(SystemTickCount);
    // Two steps of 20 are enough, which keeps the real waiting short.
    popup->PopupHeight = 40;
    popup->RollupPopup();
    EXPECT_EQ(popup->Window()->Top(), cy - 40);
}

}  // namespace
}  // namespace htmlpopup
