#include "KeyboardLoan.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace htmlpopup {

KeyboardLoan::KeyboardLoan(QWidget& popup) : popup_(popup) {}

KeyboardLoan::~KeyboardLoan() {
    End();
}

void KeyboardLoan::Begin() {
    if (lent_) return;
    lent_ = true;
    qApp->installEventFilter(this);
}

void KeyboardLoan::End() {
    if (!lent_) return;
    lent_ = false;
    qApp->removeEventFilter(this);
}

bool KeyboardLoan::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepted: the key is a key press for the popup, not a shortcut.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Taken where the application gives it to its focus window; sent on
            // to the popup, where it is handled as the popup's own.
            if (!watched->isWindowType() || watched == popup_.windowHandle()) return false;
            QCoreApplication::sendEvent(&popup_, event);
            return true;
        case QEvent::MouseButtonPress:
            if (watched->isWindowType() && watched != popup_.windowHandle()) {
                End();
                emit ended();
            }
            return false;
        case QEvent::ApplicationStateChange:
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
                End();
                emit ended();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace htmlpopup
