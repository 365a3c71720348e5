// The window of an htmlpopup::Popup: a borderless top-level widget that paints
// the Popup's look (PopupLook): its background or gradient and frame, drawn once
// per size and colours and kept, and over it the text laid out once and kept
// (LaidOutText), which every question of the window reads: its size at a
// width, painting, the link under the mouse, the keyboard's way through the
// links and what a screen reader learns. Fonts and colours reach the Qt canvas as
// they are.
//
// The mouse over a link shows the hand cursor (and, with the hover underline, the
// link underlined); a click on a link, or Enter or Space on the link the
// keyboard framed, activates it. A click into the window, or TakeFocus, gives it
// the keyboard focus (the X input focus, set directly: the window manager leaves
// the window alone); Tab and Shift+Tab then move the focus frame from link to
// link and Escape asks for the popup to be hidden. When it hides while it has the
// focus, the window that had the focus before gets it back.
//
// On X11 the window is one the window manager does not manage (override-redirect,
// typed as a notification, transient for its parent's window): it appears exactly
// at its place and size, with no frame and no taskbar entry, and showing it
// leaves the focus where it is.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <vector>

#include "LaidOutText.h"
#include "PopupLook.h"
#include "RenderMarkup.h"
#include "Types.h"

namespace htmlpopup {

class QtCanvas;
class THTMLPictureCache;

class PopupWindow : public QWidget {
    Q_OBJECT

public:
    PopupWindow();
    ~PopupWindow() override;

    // What the window shows. After a change LookChanged lays its text out anew
    // and repaints.
    PopupLook& Look() { return look_; }
    const PopupLook& Look() const { return look_; }
    void LookChanged();

    // The window that owns this one (its top-level window is used); none: a
    // window without owner.
    void SetParentWindow(QWidget* window);

    // The rectangle the text is laid out in, in client coordinates.
    TRect TextRect() const;
    // The frame and margins around the text rectangle, in width and height.
    QSize ChromeSize() const;
    // The text laid out `textWidth` pixels wide: its widest line, its height
    // (up to the height of the tallest screen) and its number of links.
    RenderMarkupOutputs Measure(int textWidth);

    // The text as shown, as a screen reader reads it.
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

    // The link under the mouse, counted from 1 (-1: none).
    int HoverAnchor() const { return hoverAnchor_; }
    // The link with the focus frame, counted from 0 (-1: none).
    int FocusAnchor() const { return focusAnchor_; }
    // Puts the focus frame on link `index` (-1 none) and repaints.
    void FocusOnAnchor(int index);
    // The link the keyboard goes to from `current` (-1: the first, or the last
    // going back); -1 when there is none.
    int NextAnchor(int current, bool forward = true);
    // Gives the window the keyboard focus, remembering the window that had it.
    void TakeFocus();

signals:
    // A link was clicked, or activated from the keyboard: its exact target.
    void linkActivated(const QString& target);
    // The mouse moved onto a link (its target) or off it (empty).
    void linkHovered(const QString& target);
    void escapePressed();
    // TakeFocus asked for the keyboard focus.
    void focusTaken();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The text laid out `textWidth` pixels wide; the last two widths asked for
    // are kept (the size hint tries two).
    LaidOutText& LaidOut(int textWidth);
    // The text as the window shows it now.
    LaidOutText& Shown();
    RenderMarkupParams MarkupParams(int textWidth) const;
    void PrepareCanvas(QtCanvas& canvas) const;
    const QPixmap& Background();
    void PaintFocusFrames(QtCanvas& canvas);
    void SetHoverAnchor(int anchor);
    void RepaintAnchor(int anchor);
    // Runs a step that lays the text out; a picture that cannot be decoded
    // ends the step with a warning instead of ending the program.
    template <typename Step>
    void Guarded(const Step& step);

    PopupLook look_;
    std::unique_ptr<THTMLPictureCache> pictureCache_;
    std::vector<std::unique_ptr<LaidOutText>> laidOut_;  // the latest last
    QPixmap background_;
    int hoverAnchor_ = -1;
    int focusAnchor_ = -1;
    QString hoverTarget_;
    QPointer<QWindow> previousFocus_;
};

}  // namespace htmlpopup
