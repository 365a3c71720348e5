// What the popup tests share: the widget application they run in, a form that is
// both a widget and a component (the owner a popup expects), pixel reading from a
// window's own painting, synthetic mouse events, a recorder of paint regions and a
// fake millisecond clock for the roll-up.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "Component.h"
#include "SystemColors.h"
#include "Types.h"

namespace htmlpopup {

inline void EnsureWidgetApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "popup_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

// A main form: a top-level widget that owns components.
class TestForm : public QWidget, public TComponent {
public:
    TestForm() : QWidget(nullptr), TComponent(nullptr) { setGeometry(40, 40, 300, 200); }
    ~TestForm() override { DestroyComponents(); }
};

// Handles the events that are pending or arrive within `milliseconds`.
inline void ProcessEventsFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
}

// The window's pixels as it paints them.
inline QImage Snapshot(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline TColor PixelAt(const QImage& image, int x, int y) {
    return FromQColor(QColor::fromRgb(image.pixel(x, y)));
}

inline void SendMouse(QWidget& window, QEvent::Type type, int x, int y) {
    const QPointF local(x, y);
    const QPointF global = window.mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// Collects the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRegion> Regions;

    // Waits (a second at most) until a paint event has arrived.
    bool WaitForPaint() {
        QElapsedTimer timer;
        timer.start();
        while (Regions.empty() && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return !Regions.empty();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// A millisecond tick that advances by `step` at every reading.
struct FakeTicks {
    std::uint32_t Now = 0;
    std::uint32_t Step = 1;
    int Reads = 0;
    std::uint32_t operator()() {
        ++Reads;
        Now += Step;
        return Now;
    }
};

}  // namespace htmlpopup
