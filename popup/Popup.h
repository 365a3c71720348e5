// htmlpopup::Popup: rich text in a small HTML subset, shown in a borderless popup
// window at a point, next to a widget, or as a toast sliding up from the bottom
// right of the screen. Like a QLabel it reports links through linkActivated and
// linkHovered; like a tool tip it never takes the focus when shown, and it hides
// itself after its time-out (paused while the mouse is over it).
//
//     auto* popup = new htmlpopup::Popup(this);
//     popup->setText(tr("Saved. <a href=\"undo\">Undo</a>"));
//     popup->setTimeout(5000);
//     connect(popup, &htmlpopup::Popup::linkActivated, this, &Editor::undo);
//     popup->showToast();
//
// The colours and the font follow the application's palette and tool-tip font
// until they are set; the palette's link colour is lightened or darkened where it
// would be hard to read on the background. A click into the popup, or focusLinks,
// gives it the keyboard focus: Tab and Shift+Tab move between the links, Enter or
// Space activates one, Escape hides the popup and gives the focus back. Screen
// readers find a notification named with the text, whose text they read by
// character, word and line, with one child per link that they can press; the
// link the keyboard framed is the focused one.
//
// Deleting the Popup (or its parent) deletes its window, also while its toast
// slides and from inside a slot connected to its own signals. A Popup deleted
// with the application object, or after it, leaves its window to the process's
// end, as Qt cannot delete a widget then.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "Escaped.h"
#include "Export.h"

class QIcon;
class QImage;
class QPixmap;
class QWidget;
class QWindow;

namespace htmlpopup {

// The popup's background gradient: bands from `start` towards `end`, left to right
// (Qt::Horizontal) or top to bottom (Qt::Vertical). A default Shading, with no
// colours, is none: the background is plain.
struct Shading {
    QColor start;
    QColor end;
    int steps = 40;
    Qt::Orientation direction = Qt::Horizontal;

    bool isNone() const { return !start.isValid() || !end.isValid(); }
    bool operator==(const Shading& other) const {
        return start == other.start && end == other.end && steps == other.steps &&
               direction == other.direction;
    }
    bool operator!=(const Shading& other) const { return !(*this == other); }
};

class HTMLPOPUP_EXPORT Popup : public QObject {
    Q_OBJECT
    // The marked-up text, in any language; link targets come back as written.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The font the text starts in; the application's tool-tip font until set.
    Q_PROPERTY(QFont font READ font WRITE setFont RESET unsetFont NOTIFY fontChanged)
    // Colours; the palette's ToolTipText, Link and ToolTipBase until set.
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor RESET unsetTextColor NOTIFY
                   textColorChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor RESET unsetLinkColor NOTIFY
                   linkColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor RESET
                   unsetBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(htmlpopup::Shading shading READ shading WRITE setShading NOTIFY shadingChanged)
    // Width of the frame band in pixels; 0 draws a thin edge.
    Q_PROPERTY(int borderSize READ borderSize WRITE setBorderSize NOTIFY borderSizeChanged)
    // True: a link is underlined only while the mouse is over it; false: always.
    Q_PROPERTY(bool hoverUnderline READ hoverUnderline WRITE setHoverUnderline NOTIFY
                   hoverUnderlineChanged)
    // The outer width the text is wrapped to fit in: 400 pixels until set; 0: no
    // limit (the screen's width still is one).
    Q_PROPERTY(int maximumWidth READ maximumWidth WRITE setMaximumWidth NOTIFY maximumWidthChanged)
    // Milliseconds until the popup hides itself once shown; 0: until hidden.
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)

public:
    explicit Popup(QObject* parent = nullptr);
    ~Popup() override;

    QString text() const;
    void setText(const QString& text);
    QFont font() const;
    void setFont(const QFont& font);
    void unsetFont();
    QColor textColor() const;
    void setTextColor(const QColor& color);
    void unsetTextColor();
    QColor linkColor() const;
    void setLinkColor(const QColor& color);
    void unsetLinkColor();
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    void unsetBackgroundColor();
    Shading shading() const;
    void setShading(const Shading& shading);
    int borderSize() const;
    void setBorderSize(int pixels);
    bool hoverUnderline() const;
    void setHoverUnderline(bool on);
    int maximumWidth() const;
    void setMaximumWidth(int pixels);
    int timeout() const;
    void setTimeout(int milliseconds);

    // The outer size that fits the text, wrapped at maximumWidth.
    QSize sizeHint() const;
    // Shows the popup at `size` instead of its size hint; an empty QSize() returns
    // to the size hint.
    void setFixedSize(const QSize& size);
    // Where the window is, or would be shown, in global coordinates.
    QRect geometry() const;
    bool isVisible() const;
    // The window the popup shows in, for the window system (opacity, screen...).
    QWindow* windowHandle() const;

    // An image the text shows as <img src="NAME"> (the name compared without
    // letter case); a changed image shows at the next paint. An icon is drawn at
    // the size of its room (16 pixels unless the tag's WIDTH and HEIGHT say
    // otherwise) for the screen's device pixel ratio; an image of a device pixel
    // ratio above one keeps its pixels for such screens. The text also shows Qt
    // resources (src=":/path" or "qrc:/path", with their @2x variants) and the
    // desktop's theme icons by their freedesktop names (src="icon:NAME").
    void setImage(const QString& name, const QImage& image);
    void setImage(const QString& name, const QPixmap& pixmap);
    void setImage(const QString& name, const QIcon& icon);
    void removeImage(const QString& name);

public slots:
    // The window's top left corner at `globalPos`, moved inside the available
    // geometry of the screen that holds the point.
    void showAt(const QPoint& globalPos);
    // Below `widget`, or above it when there is no room below.
    void showNear(QWidget* widget);
    // Slides up at the bottom right of the screen of the parent's window (else the
    // screen under the mouse), above the toasts still shown. Returns at once.
    void showToast();
    void hide();
    // Gives the popup the keyboard focus, with the first link framed.
    void focusLinks();

signals:
    void textChanged(const QString& text);
    void fontChanged(const QFont& font);
    void textColorChanged(const QColor& color);
    void linkColorChanged(const QColor& color);
    void backgroundColorChanged(const QColor& color);
    void shadingChanged(const htmlpopup::Shading& shading);
    void borderSizeChanged(int pixels);
    void hoverUnderlineChanged(bool on);
    void maximumWidthChanged(int pixels);
    void timeoutChanged(int milliseconds);

    // A link was clicked or activated from the keyboard: its target as written.
    void linkActivated(const QString& link);
    // The mouse moved onto a link (its target) or off it (empty).
    void linkHovered(const QString& link);
    void shown();
    void hidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

}  // namespace htmlpopup
