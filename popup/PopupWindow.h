// The window of an htmlpopup::Popup: the popup window, fed with Qt values (a
// QString of markup, a QFont, QColors) and usable from the keyboard. A click into
// it, or TakeFocus, gives it the keyboard focus (the X input focus, set directly:
// the window manager leaves the window alone); Tab and Shift+Tab then move the
// focus frame from anchor to anchor, Enter or Space activates the framed anchor,
// Escape asks for the popup to be hidden. When it hides while it has the focus,
// the window that had the focus before gets it back. Anchor clicks, keyboard
// activations and the anchor under the mouse come out as Qt signals with the
// targets as QStrings.
//
// Its text is converted for the renderer in one place (MarkupForRenderer and
// TextFromRenderer in the source), the only code that knows the renderer's
// encoding.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWindow>

#include "HTMLPopupWindow.h"

namespace htmlpopup {

class PopupWindow : public THTMLPopupWindow {
    Q_OBJECT

public:
    PopupWindow();
    ~PopupWindow() override;

    void SetMarkup(const QString& markup);
    // The font the text starts in, drawn in `textColor`.
    void SetTextFont(const QFont& font, const QColor& textColor);
    void SetLinkColor(const QColor& color);
    void SetBackground(const QColor& color);

    // The text without its tags, as a screen reader reads it.
    QString PlainText();
    int AnchorCount();

    // Anchor `index` (from 0) as a link: what it reads (its target when it shows
    // no text), its target, and where it lies in the window, a rectangle for each
    // line it is on (empty when there is no such anchor).
    struct Link {
        QString text;
        QString target;
        QRegion area;
    };
    Link LinkAt(int index);
    // Anchor `index` was activated: linkActivated with its target.
    void ActivateLink(int index);

    // Gives the window the keyboard focus, remembering the window that had it.
    void TakeFocus();
    // Puts the focus frame on anchor `index` (from 0; -1 none) and repaints.
    void FocusOnAnchor(int index);

signals:
    // An anchor was clicked, or activated from the keyboard: its exact target.
    void linkActivated(const QString& target);
    // The mouse moved onto an anchor (its target) or off it (empty).
    void linkHovered(const QString& target);
    void escapePressed();
    // TakeFocus asked for the keyboard focus.
    void focusTaken();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void MoveFocusFrame(bool forward);

    QPointer<QWindow> previousFocus_;
};

}  // namespace htmlpopup
