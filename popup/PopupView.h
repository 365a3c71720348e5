// What a Popup shows and how it answers the mouse and the keyboard, whatever
// window it lives in (a widget, a Wayland surface of the library's own): it
// paints the look (PopupLook), its background or gradient and frame drawn once
// per size and colours and kept, and over it the text laid out once and kept
// (LaidOutText), which every question reads: the size at a width, painting, the
// link under the mouse, the keyboard's way through the links and what a screen
// reader learns. Fonts and colours reach the Qt canvas as they are.
//
// The window it lives in gives it its size and resolution, its input in the
// view's coordinates, and repaints what it asks to (repaintRequested) with the
// cursor it asks for. The mouse over a link shows the hand cursor (and, with
// the hover underline, the link underlined); a click on a link, or Enter or Space
// on the link the keyboard framed, activates it; Tab and Shift+Tab move the
// focus frame from link to link, Escape asks for the popup to be hidden.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QRegion>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "LaidOutText.h"
#include "PopupImages.h"
#include "PopupLook.h"
#include "RenderMarkup.h"
#include "Types.h"

class QPainter;

namespace htmlpopup {

class QtCanvas;
class THTMLPictureCache;

class PopupView : public QObject {
    Q_OBJECT

public:
    PopupView();
    ~PopupView() override;

    // What the view shows. After a change LookChanged lays its text out anew
    // and asks for a repaint.
    PopupLook& Look() { return look_; }
    const PopupLook& Look() const { return look_; }
    void LookChanged();
    // The images the text shows by name; after a change ImagesChanged repaints.
    PopupImages& Images() { return images_; }
    void ImagesChanged();

    // The window's size, and its pixels per inch (what the fonts are sized by).
    void SetSize(const QSize& size);
    QSize Size() const { return size_; }
    void SetPixelsPerInch(int x, int y);

    // The rectangle the text is laid out in.
    TRect TextRect() const;
    // The frame and margins around the text rectangle, in width and height.
    QSize ChromeSize() const;
    // The text laid out `textWidth` pixels wide: its widest line, its height
    // (up to the height of the tallest screen) and its number of links.
    RenderMarkupOutputs Measure(int textWidth);
    // The narrowest text width, up to `textWidth`, that keeps the lines the text
    // has laid out `textWidth` wide: a line fits while it is narrower than the
    // rectangle, which starts one pixel in, so two more than the widest line
    // with the spaces at its end.
    int FittingWidth(int textWidth);

    // Paints what lies in `area` (view coordinates) on `painter`, whose device
    // has the view's size.
    void Paint(QPainter& painter, const QRect& area);

    // The text as shown, as a screen reader reads it.
    QString PlainText();
    // Runs `read` on the text laid out as the view shows it now; a picture that
    // cannot be decoded ends it with a warning.
    void ReadShown(const std::function<void(LaidOutText&)>& read);
    int AnchorCount();
    // Anchor `index` (from 0) as a link: what it reads (its target when it shows
    // no text), its target, and where it lies, a rectangle for each line it is on
    // (empty when there is no such anchor).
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
    // Puts the focus frame on link `index` (-1 none).
    void FocusOnAnchor(int index);
    // The link the keyboard goes to from `current` (-1: the first, or the last
    // going back); -1 when there is none.
    int NextAnchor(int current, bool forward = true);
    // Tab (forward) or Shift+Tab: the frame moves on, when there is a link.
    void MoveFocus(bool forward);

    // The mouse, in view coordinates.
    void MouseMoved(const QPoint& point);
    void MouseLeft();
    // A link is activated when the button is released over the link it was
    // pressed on: pressing, moving off and releasing activates nothing.
    void MousePressed(const QPoint& point);
    void MouseReleased(const QPoint& point);
    // A key: true when the view took it.
    bool KeyPressed(int key);

signals:
    void repaintRequested(const QRegion& region);
    void cursorChanged(Qt::CursorShape shape);
    // A link was clicked, or activated from the keyboard: its exact target.
    void linkActivated(const QString& target);
    // The mouse moved onto a link (its target) or off it (empty), or the focus
    // frame moved to a link or off the links.
    void linkHovered(const QString& target);
    // The focus frame moved to link `index` (-1: none).
    void focusMoved(int index);
    void escapePressed();

private:
    // The text laid out `textWidth` pixels wide; the last two widths asked for
    // are kept (the size hint tries two).
    LaidOutText& LaidOut(int textWidth);
    // The text as the view shows it now.
    LaidOutText& Shown();
    RenderMarkupParams MarkupParams(int textWidth) const;
    void PrepareCanvas(QtCanvas& canvas) const;
    const QPixmap& Background(qreal ratio);
    void PaintFocusFrames(QtCanvas& canvas);
    void SetHoverAnchor(int anchor);
    void ReportHovered(const QString& target);
    void RepaintAnchor(int anchor);
    // Runs a step that lays the text out; a picture that cannot be decoded
    // ends the step with a warning instead of ending the program.
    template <typename Step>
    void Guarded(const Step& step);

    PopupLook look_;
    QSize size_;
    int ppiX_ = 96;
    int ppiY_ = 96;
    std::unique_ptr<THTMLPictureCache> pictureCache_;
    PopupImages images_;
    std::vector<std::unique_ptr<LaidOutText>> laidOut_;  // the latest last
    QPixmap background_;
    int hoverAnchor_ = -1;
    int focusAnchor_ = -1;
    int pressedAnchor_ = -1;
    QString hoverTarget_;
};

}  // namespace htmlpopup
