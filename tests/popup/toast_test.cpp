// Toasts: showToast returns at once and the window slides up, driven by the event
// loop, to the bottom right corner of the available geometry of the parent
// window's screen (else the screen under the mouse); further toasts stack above,
// and the stack closes up when one goes, also when a sliding toast or its parent
// is deleted.
#include <QCursor>
#include <QPointer>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "PopupClassTestSupport.h"
#include "ToastStack.h"

namespace htmlpopup {
namespace {

constexpr int kMargin = ToastStack::kMargin;
constexpr int kSpacing = ToastStack::kSpacing;

// Every place the window is moved to, in order.
class MoveRecorder : public QObject {
public:
    explicit MoveRecorder(QWidget& window) { window.installEventFilter(this); }
    std::vector<QPoint> Places;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) Places.push_back(static_cast<QWidget*>(watched)->pos());
        return false;
    }
};

class ToastTest : public PopupClassTest {
protected:
    // The slot at the bottom of the stack for a toast of `size` on `screen`.
    static QPoint BottomSlot(const QScreen& screen, const QSize& size) {
        const QRect area = screen.availableGeometry();
        return QPoint(area.x() + area.width() - kMargin - size.width(),
                      area.y() + area.height() - kMargin - size.height());
    }
    static bool ArrivedAt(const Popup& toast, const QPoint& place) {
        return toast.geometry().topLeft() == place;
    }
};

TEST_F(ToastTest, SlidesUpFromTheBottomOfTheParentWindowsScreen) {
    QWidget parent;
    parent.setGeometry(1200, 100, 200, 100);  // on the right screen
    parent.show();
    ASSERT_TRUE(WaitUntil([&] { return parent.screen() == right; }));
    Popup toast(&parent);
    toast.setText("Saved");
    toast.setFixedSize(QSize(180, 60));
    MoveRecorder moves(WindowOf(toast));
    QSignalSpy shown(&toast, &Popup::shown);

    toast.showToast();
    // It returned at once: shown, at the start below the available geometry.
    EXPECT_EQ(shown.size(), 1);
    const QRect area = right->availableGeometry();
    EXPECT_EQ(toast.geometry().topLeft(),
              QPoint(area.right() + 1 - kMargin - 180, area.bottom() + 1));

    const QPoint slot = BottomSlot(*right, QSize(180, 60));
    ASSERT_TRUE(WaitUntil([&] { return ArrivedAt(toast, slot); }));
    // Moved up step by step, never down, and never sideways.
    int distinct = 0;
    for (size_t i = 1; i < moves.Places.size(); ++i) {
        EXPECT_LE(moves.Places[i].y(), moves.Places[i - 1].y());
        EXPECT_EQ(moves.Places[i].x(), slot.x());
        distinct += moves.Places[i] != moves.Places[i - 1];
    }
    EXPECT_GE(distinct, 4) << "a slide, not a jump";
}

TEST_F(ToastTest, WithoutAParentGoesToTheScreenUnderTheMouse) {
    for (QScreen* screen : {left, right}) {
        SCOPED_TRACE(screen->name().toStdString());
        QCursor::setPos(screen->geometry().center());
        Popup toast;
        toast.setText("Hello");
        toast.showToast();
        ASSERT_TRUE(
            WaitUntil([&] { return ArrivedAt(toast, BottomSlot(*screen, toast.sizeHint())); }));
    }
}

TEST_F(ToastTest, FurtherToastsStackAboveAndTheStackClosesUp) {
    QCursor::setPos(left->geometry().center());
    auto first = std::make_unique<Popup>();
    Popup second;
    Popup third;
    first->setText("First");
    second.setText("Second<br>with two lines");
    third.setText("Third");
    first->showToast();
    second.showToast();
    third.showToast();
    const QPoint bottom = BottomSlot(*left, first->sizeHint());
    ASSERT_TRUE(WaitUntil([&] { return ArrivedAt(*first, bottom); }));
    ASSERT_TRUE(WaitUntil([&] {
        return second.geometry().bottom() + 1 + kSpacing == first->geometry().top() &&
               third.geometry().bottom() + 1 + kSpacing == second.geometry().top();
    }));
    EXPECT_EQ(second.geometry().right(), first->geometry().right());

    // The bottom toast goes: the others move down a slot each.
    first->hide();
    ASSERT_TRUE(WaitUntil([&] { return ArrivedAt(second, BottomSlot(*left, second.sizeHint())); }));
    ASSERT_TRUE(WaitUntil(
        [&] { return third.geometry().bottom() + 1 + kSpacing == second.geometry().top(); }));

    // A toast that grows pushes the ones above it up.
    const int thirdTop = third.geometry().top();
    second.setText("Second<br>with<br>four<br>lines");
    ASSERT_TRUE(WaitUntil([&] { return third.geometry().top() < thirdTop; }));
}

TEST_F(ToastTest, DeletingASlidingToastDeletesItsWindowAndClosesTheStack) {
    QCursor::setPos(left->geometry().center());
    Popup lower;
    lower.setText("Lower");
    lower.showToast();
    auto sliding = std::make_unique<Popup>();
    sliding->setText("Sliding");
    sliding->showToast();
    QPointer<QWidget> window = &WindowOf(*sliding);
    ASSERT_TRUE(WaitUntil([&] { return window->pos().y() < left->availableGeometry().bottom(); }));
    sliding.reset();
    EXPECT_TRUE(window.isNull());
    Popup upper;
    upper.setText("Upper");
    upper.showToast();
    ASSERT_TRUE(WaitUntil([&] {
        return ArrivedAt(lower, BottomSlot(*left, lower.sizeHint())) &&
               upper.geometry().bottom() + 1 + kSpacing == lower.geometry().top();
    }));
}

TEST_F(ToastTest, DeletingTheParentDeletesThePopupAndItsWindow) {
    auto parent = std::make_unique<QWidget>();
    QPointer<Popup> toast = new Popup(parent.get());
    toast->setText("Bye");
    toast->showToast();
    QPointer<QWidget> window = &WindowOf(*toast);
    parent.reset();
    EXPECT_TRUE(toast.isNull());
    EXPECT_TRUE(window.isNull());
    // The stack forgot it: a new toast takes the bottom slot.
    QCursor::setPos(left->geometry().center());
    Popup next;
    next.setText("Next");
    next.showToast();
    ASSERT_TRUE(WaitUntil([&] { return ArrivedAt(next, BottomSlot(*left, next.sizeHint())); }));
}

TEST_F(ToastTest, ShowingAtAPointLeavesTheStack) {
    QCursor::setPos(left->geometry().center());
    Popup lower;
    Popup upper;
    lower.setText("Lower");
    upper.setText("Upper");
    lower.showToast();
    upper.showToast();
    lower.showAt(QPoint(50, 50));
    EXPECT_EQ(lower.geometry().topLeft(), QPoint(50, 50));
    ASSERT_TRUE(WaitUntil([&] { return ArrivedAt(upper, BottomSlot(*left, upper.sizeHint())); }));
    EXPECT_EQ(lower.geometry().topLeft(), QPoint(50, 50));
}

}  // namespace
}  // namespace htmlpopup
