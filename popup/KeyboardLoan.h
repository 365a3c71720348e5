// The keyboard for a popup whose window never gets the focus itself (a Wayland
// popup of its parent's window: the compositor keeps the keyboard with the
// parent): while lent, the key presses the application receives go to the popup
// as if it had the focus (Tab, Shift+Tab, Enter, Space, Escape and the rest,
// none of them reaching a shortcut), and the application's window keeps the
// focus. The loan ends with End, at a mouse press in another of the
// application's windows, and when the application loses the focus.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace htmlpopup {

class KeyboardLoan : public QObject {
    Q_OBJECT

public:
    explicit KeyboardLoan(QWidget& popup);
    ~KeyboardLoan() override;

    void Begin();
    void End();
    bool IsLent() const { return lent_; }

signals:
    // The loan ended other than by End.
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& popup_;
    bool lent_ = false;
};

}  // namespace htmlpopup
