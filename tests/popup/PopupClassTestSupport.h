// What the tests of htmlpopup::Popup share. They run on Qt's offscreen platform
// with two screens side by side (two-screens.json): "left" at 0,0 1024x768 and
// "right" at 1024,0 800x600. Waits are on conditions, with time-outs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "Popup.h"
#include "PopupWindow.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {

// Handles events until `condition` holds (true) or `milliseconds` have passed.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The popup's window, as the application knows it.
inline PopupWindow& WindowOf(const Popup& popup) {
    return *qobject_cast<PopupWindow*>(QWidget::find(popup.windowHandle()->winId()));
}

inline QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}

inline QImage Grab(const Popup& popup) {
    return Snapshot(WindowOf(popup));
}

inline void SendKey(const Popup& popup, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&WindowOf(popup), &press);
}

inline void SendEnter(const Popup& popup) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), popup.geometry().topLeft() + QPointF(2, 2));
    QCoreApplication::sendEvent(&WindowOf(popup), &enter);
}

inline void SendLeave(const Popup& popup) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&WindowOf(popup), &leave);
}

class PopupClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with two-screens.json";
        left = ScreenNamed("left");
        right = ScreenNamed("right");
        palette = QGuiApplication::palette();
    }
    void TearDown() override { QApplication::setPalette(palette); }

    QScreen* left = nullptr;
    QScreen* right = nullptr;
    QPalette palette;
};

}  // namespace htmlpopup
