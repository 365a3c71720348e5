#include "Popup.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "ClampedMath.h"
#include "PopupAccessible.h"
#include "PopupLayerSurface.h"
#include "PopupLook.h"
#include "PopupPlacement.h"
#include "PopupWindow.h"
#include "ReadableColor.h"
#include "ToastStack.h"
#include "ToolTipPalette.h"

namespace htmlpopup {

namespace {

constexpr int kSlideMilliseconds = 250;
constexpr int kDefaultMaximumWidth = 400;
// The layout width when the width has no limit.
constexpr int kUnlimitedWidth = 1 << 20;

// The first widget among the popup's parents: its window is the popup's owner.
QWidget* ParentWidget(const QObject* popup) {
    for (QObject* parent = popup->parent(); parent; parent = parent->parent())
        if (auto* widget = qobject_cast<QWidget*>(parent)) return widget;
    return nullptr;
}

// The windows of popups deleted while the application object goes, or after it:
// kept (and reachable, for leak checkers) until the process ends.
std::vector<PopupWindow*>& WindowsKeptToTheEnd() {
    static std::vector<PopupWindow*> windows;
    return windows;
}

QScreen* ScreenAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

class HTMLPOPUP_HIDDEN Popup::Private {
public:
    explicit Private(Popup* popup)
        : q(popup), window(std::make_unique<PopupWindow>()), surface(window.get()) {}

    // What the window shows: the text, the settings and the effective font and
    // colours. The window keeps it, so that it stays with a window that outlives
    // the popup (see ~Popup).
    PopupLook& Look() { return window->View().Look(); }
    const PopupLook& Look() const { return window->View().Look(); }
    PopupImages& Images() { return window->View().Images(); }
    // An image changed: it shows at the next paint, in a window fitted to it.
    void ImagesChanged() {
        window->View().ImagesChanged();
        Refit();
    }

    // The effective values: the ones set, or those the application gives.
    QFont Font() const { return font.value_or(QToolTip::font()); }
    QColor Background() const {
        return background.value_or(ToolTipPalette().color(QPalette::ToolTipBase));
    }
    // What the text is drawn on: the background, or the gradient's two ends.
    QList<QColor> Backgrounds() const {
        const Shading& gradient = Look().Gradient;
        if (gradient.isNone()) return {Background()};
        return {gradient.start, gradient.end};
    }
    QColor TextColor() const {
        if (textColor) return *textColor;
        return ReadableOn(ToolTipPalette().color(QPalette::ToolTipText), Backgrounds());
    }
    QColor LinkColor() const {
        if (linkColor) return *linkColor;
        return ReadableOn(ToolTipPalette().color(QPalette::Link), Backgrounds());
    }

    // Puts the effective font and colours into the look, shows it, and
    // announces those that changed.
    void ApplyLook();
    // The same when the application's tool-tip font or palette, which the look
    // follows until set, has changed since (Qt tells no one of a new one).
    void FollowApplication();
    // The look changed: the window shows it, fitted to the text.
    void ShowLook();
    // Fits a shown window to a new size hint, keeping its place on the screen.
    void Refit();
    QSize SizeHint() const;
    // The size the window takes on `screen`: the fixed size or the size hint,
    // never larger than the screen's available geometry (the text is cut at
    // the bottom).
    QSize Size(const QScreen* screen) const {
        const QSize size = fixedSize.isValid() ? fixedSize : SizeHint();
        return screen != nullptr ? size.boundedTo(screen->availableGeometry().size()) : size;
    }

    // Where the popup is shown: its window, or a toast's layer surface.
    PopupSurface& Surface() const { return *surface; }
    // From now on the popup is shown in `next`; the other one is hidden.
    void UseSurface(PopupSurface& next);
    // A toast's surface and the place where it stacks: in the corner of the
    // screen through a layer shell, where the compositor has one; else its
    // window, inside its parent's window on Wayland, on the screen elsewhere.
    PopupSurface& ToastSurface(QScreen* screen);
    ToastStack::Place ToastPlace(QScreen* screen) const;
    // The mouse came onto the popup or left it; the keyboard went back.
    void PointerEntered();
    void PointerLeft();
    void KeyboardReturned();

    void Show();
    void SlideTo(const QPoint& target);
    void LeaveToastStack();
    void RestartTimer();
    QScreen* ToastScreen() const;

    // Runs `emitSignal` for a signal raised inside the window's event handling;
    // a slot may delete the popup meanwhile, and the window is then deleted
    // later (see ~Popup).
    template <class EmitSignal>
    void RelayFromWindow(EmitSignal emitSignal) {
        const QPointer<Popup> alive(q);
        ++relayDepth;
        emitSignal();
        if (alive) --relayDepth;
    }

    Popup* q;
    std::unique_ptr<PopupWindow> window;
    PopupLayerSurface* layer = nullptr;  // owned by the window, made for the first toast
    PopupSurface* surface;
    QTimer hideTimer;
    QVariantAnimation slide;

    // What was set; unset, the application's values stand.
    std::optional<QFont> font;
    std::optional<QColor> textColor;
    std::optional<QColor> linkColor;
    std::optional<QColor> background;
    int maximumWidth = kDefaultMaximumWidth;
    int timeout = 0;
    QSize fixedSize;

    bool toast = false;
    bool pointerInside = false;
    bool keyboardFocus = false;
    int relayDepth = 0;
};

void Popup::Private::ApplyLook() {
    const PopupLook before = Look();
    PopupLook& look = Look();
    look.Font = Font();
    look.TextColor = TextColor();
    look.LinkColor = LinkColor();
    look.Background = Background();
    ShowLook();

    const QPointer<Popup> alive(q);
    if (look.Font != before.Font) emit q->fontChanged(look.Font);
    if (!alive) return;
    if (look.TextColor != before.TextColor) emit q->textColorChanged(look.TextColor);
    if (!alive) return;
    if (look.LinkColor != before.LinkColor) emit q->linkColorChanged(look.LinkColor);
    if (!alive) return;
    if (look.Background != before.Background) emit q->backgroundColorChanged(look.Background);
}

void Popup::Private::FollowApplication() {
    const PopupLook& look = Look();
    if (look.Font != Font() || look.TextColor != TextColor() || look.LinkColor != LinkColor() ||
        look.Background != Background())
        ApplyLook();
}

void Popup::Private::ShowLook() {
    window->View().LookChanged();
    Refit();
}

QSize Popup::Private::SizeHint() const {
    const QSize chrome = window->View().ChromeSize();
    const int wrapWidth =
        maximumWidth > 0 ? std::max(1, maximumWidth - chrome.width()) : kUnlimitedWidth;
    PopupView& view = window->View();
    const RenderMarkupOutputs wrapped = view.Measure(wrapWidth);
    // Where the narrowest width that keeps the lines would break them otherwise
    // (words that go on across a tag, writing without spaces), the text keeps the
    // whole width.
    int textWidth = view.FittingWidth(wrapWidth);
    if (textWidth < wrapWidth && view.Measure(textWidth).TotalHeight != wrapped.TotalHeight)
        textWidth = wrapWidth;
    return QSize(ClampAdd(textWidth, chrome.width()),
                 ClampAdd(wrapped.TotalHeight, chrome.height()));
}

void Popup::Private::Refit() {
    PopupSurface& shown = Surface();
    const QSize size = Size(shown.IsVisible() ? shown.Screen() : nullptr);
    const QRect before = shown.Geometry();
    if (before.size() == size) return;
    shown.SetGeometry(QRect(before.topLeft(), size));
    if (!shown.IsVisible()) return;
    if (toast) {
        ToastStack::Instance().Resize(this, size);
    } else if (QScreen* screen = shown.Screen()) {
        shown.SetGeometry(
            QRect(KeptInside(before.topLeft(), size, screen->availableGeometry()), size));
    }
}

void Popup::Private::UseSurface(PopupSurface& next) {
    if (surface == &next) return;
    surface->Hide();
    surface = &next;
}

PopupSurface& Popup::Private::ToastSurface(QScreen* screen) {
    if (!layer) {
        layer = PopupLayerSurface::Make(*window);
        if (layer) {
            connect(layer, &PopupLayerSurface::pointerEntered, q, [this] { PointerEntered(); });
            connect(layer, &PopupLayerSurface::pointerLeft, q, [this] { PointerLeft(); });
            connect(layer, &PopupLayerSurface::focusTaken, q, [this] {
                keyboardFocus = true;
                hideTimer.stop();
            });
            connect(layer, &PopupLayerSurface::keyboardReturned, q, [this] { KeyboardReturned(); });
            connect(layer, &PopupLayerSurface::closed, q, &Popup::hide);
        }
    }
    if (!layer) return *window;
    layer->SetScreen(screen, ParentWidget(q) != nullptr);
    return *layer;
}

ToastStack::Place Popup::Private::ToastPlace(QScreen* screen) const {
    // A Wayland popup of the parent's window is placed relative to that window,
    // and so stacks inside it.
    if (surface == window.get() && !window->Slides()) {
        QWidget* parent = ParentWidget(q);
        if (!parent) parent = QApplication::activeWindow();
        if (parent) return ToastStack::Place{nullptr, parent->window()};
    }
    return ToastStack::Place{screen, nullptr};
}

void Popup::Private::PointerEntered() {
    pointerInside = true;
    hideTimer.stop();
}

void Popup::Private::PointerLeft() {
    pointerInside = false;
    if (q->isVisible()) RestartTimer();
}

void Popup::Private::KeyboardReturned() {
    if (!keyboardFocus) return;
    keyboardFocus = false;
    if (q->isVisible()) RestartTimer();
}

void Popup::Private::Show() {
    window->SetParentWindow(ParentWidget(q));
    RestartTimer();
    if (Surface().IsVisible()) return;
    Surface().Show();
    emit q->shown();
}

void Popup::Private::SlideTo(const QPoint& target) {
    slide.stop();
    // A toast that closes up the stack while the application goes stays put.
    if (QCoreApplication::closingDown()) return;
    const QRect now = Surface().Geometry();
    if (now.topLeft() == target) return;
    // A surface that moves only when shown anew goes straight to its place.
    if (!Surface().Slides()) {
        Surface().SetGeometry(QRect(target, now.size()));
        return;
    }
    slide.setStartValue(now.topLeft());
    slide.setEndValue(target);
    slide.start();
}

void Popup::Private::LeaveToastStack() {
    slide.stop();
    if (toast) ToastStack::Instance().Leave(this);
    toast = false;
}

void Popup::Private::RestartTimer() {
    hideTimer.stop();
    if (timeout > 0 && !pointerInside && !keyboardFocus) hideTimer.start(timeout);
}

QScreen* Popup::Private::ToastScreen() const {
    if (QWidget* parent = ParentWidget(q))
        if (QScreen* screen = parent->window()->screen()) return screen;
    return ScreenAt(QCursor::pos());
}

Popup::Popup(QObject* parent) : QObject(parent), d(std::make_unique<Private>(this)) {
    InstallPopupAccessibility();
    PopupWindow& window = *d->window;
    window.installEventFilter(this);
    PopupLook& look = d->Look();
    look.Font = d->Font();
    look.TextColor = d->TextColor();
    look.LinkColor = d->LinkColor();
    look.Background = d->Background();
    d->ShowLook();

    PopupView& view = window.View();
    connect(&view, &PopupView::linkActivated, this, [this](const QString& target) {
        d->RelayFromWindow([&] { emit linkActivated(target); });
    });
    connect(&view, &PopupView::linkHovered, this, [this](const QString& target) {
        d->RelayFromWindow([&] { emit linkHovered(target); });
    });
    connect(&view, &PopupView::escapePressed, this,
            [this] { d->RelayFromWindow([&] { hide(); }); });
    connect(&window, &PopupWindow::focusTaken, this, [this] {
        d->keyboardFocus = true;
        d->hideTimer.stop();
    });
    connect(&window, &PopupWindow::keyboardReturned, this, [this] { d->KeyboardReturned(); });

    d->hideTimer.setSingleShot(true);
    connect(&d->hideTimer, &QTimer::timeout, this, &Popup::hide);
    d->slide.setDuration(kSlideMilliseconds);
    d->slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&d->slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        PopupSurface& surface = d->Surface();
        surface.SetGeometry(QRect(value.toPoint(), surface.Geometry().size()));
    });
}

Popup::~Popup() {
    d->LeaveToastStack();
    d->hideTimer.stop();
    if (QCoreApplication::closingDown()) {
        // The application object is going (a popup that is its child goes with
        // it) or has gone: it has taken the window system down, and deleting a
        // widget that has been painted would crash. The window is kept to the
        // process's end.
        WindowsKeptToTheEnd().push_back(d->window.release());
        return;
    }
    PopupWindow* window = d->window.get();
    window->removeEventFilter(this);
    disconnect(window, nullptr, this, nullptr);
    disconnect(&window->View(), nullptr, this, nullptr);
    if (d->layer) disconnect(d->layer, nullptr, this, nullptr);
    d->Surface().Hide();
    window->hide();
    // Inside the window's own event handling (a slot of linkActivated deletes the
    // popup) the window is still on the call stack: it goes once that is over.
    if (d->relayDepth > 0) d->window.release()->deleteLater();
}

QString Popup::text() const {
    return d->Look().Text;
}

void Popup::setText(const QString& text) {
    if (text == d->Look().Text) return;
    d->Look().Text = text;
    d->ShowLook();
    ReportPopupTextChange(*d->window);
    emit textChanged(text);
}

QFont Popup::font() const {
    return d->Font();
}

void Popup::setFont(const QFont& font) {
    d->font = font;
    d->ApplyLook();
}

void Popup::unsetFont() {
    d->font.reset();
    d->ApplyLook();
}

QColor Popup::textColor() const {
    return d->TextColor();
}

void Popup::setTextColor(const QColor& color) {
    d->textColor = color;
    d->ApplyLook();
}

void Popup::unsetTextColor() {
    d->textColor.reset();
    d->ApplyLook();
}

QColor Popup::linkColor() const {
    return d->LinkColor();
}

void Popup::setLinkColor(const QColor& color) {
    d->linkColor = color;
    d->ApplyLook();
}

void Popup::unsetLinkColor() {
    d->linkColor.reset();
    d->ApplyLook();
}

QColor Popup::backgroundColor() const {
    return d->Background();
}

void Popup::setBackgroundColor(const QColor& color) {
    d->background = color;
    d->ApplyLook();
}

void Popup::unsetBackgroundColor() {
    d->background.reset();
    d->ApplyLook();
}

Shading Popup::shading() const {
    return d->Look().Gradient;
}

void Popup::setShading(const Shading& shading) {
    if (shading == d->Look().Gradient) return;
    d->Look().Gradient = shading;
    // The colours that stay readable depend on what they are drawn on.
    d->ApplyLook();
    emit shadingChanged(shading);
}

int Popup::borderSize() const {
    return d->Look().BorderSize;
}

void Popup::setBorderSize(int pixels) {
    pixels = std::max(0, pixels);
    if (pixels == d->Look().BorderSize) return;
    d->Look().BorderSize = pixels;
    d->ShowLook();
    emit borderSizeChanged(pixels);
}

bool Popup::hoverUnderline() const {
    return d->Look().HoverUnderline;
}

void Popup::setHoverUnderline(bool on) {
    if (on == d->Look().HoverUnderline) return;
    d->Look().HoverUnderline = on;
    d->ShowLook();
    emit hoverUnderlineChanged(on);
}

int Popup::maximumWidth() const {
    return d->maximumWidth;
}

void Popup::setMaximumWidth(int pixels) {
    pixels = std::max(0, pixels);
    if (pixels == d->maximumWidth) return;
    d->maximumWidth = pixels;
    d->Refit();
    emit maximumWidthChanged(pixels);
}

int Popup::timeout() const {
    return d->timeout;
}

void Popup::setTimeout(int milliseconds) {
    milliseconds = std::max(0, milliseconds);
    if (milliseconds == d->timeout) return;
    d->timeout = milliseconds;
    if (isVisible()) d->RestartTimer();
    emit timeoutChanged(milliseconds);
}

QSize Popup::sizeHint() const {
    d->FollowApplication();
    return d->SizeHint();
}

void Popup::setFixedSize(const QSize& size) {
    d->fixedSize = size;
    d->Refit();
}

QRect Popup::geometry() const {
    return d->Surface().Geometry();
}

bool Popup::isVisible() const {
    return d->Surface().IsVisible();
}

QWindow* Popup::windowHandle() const {
    return d->window->windowHandle();
}

void Popup::setImage(const QString& name, const QImage& image) {
    d->Images().Set(name, image);
    d->ImagesChanged();
}

void Popup::setImage(const QString& name, const QPixmap& pixmap) {
    setImage(name, pixmap.toImage());
}

void Popup::setImage(const QString& name, const QIcon& icon) {
    d->Images().Set(name, icon);
    d->ImagesChanged();
}

void Popup::removeImage(const QString& name) {
    d->Images().Remove(name);
    d->ImagesChanged();
}

void Popup::showAt(const QPoint& globalPos) {
    d->FollowApplication();
    d->LeaveToastStack();
    QScreen* screen = ScreenAt(globalPos);
    const QSize size = d->Size(screen);
    d->UseSurface(*d->window);
    d->window->SetGeometry(QRect(KeptInside(globalPos, size, screen->availableGeometry()), size));
    d->Show();
}

void Popup::showNear(QWidget* widget) {
    if (!widget) return;
    d->FollowApplication();
    d->LeaveToastStack();
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QScreen* screen = widget->screen() ? widget->screen() : ScreenAt(area.center());
    const QSize size = d->Size(screen);
    d->UseSurface(*d->window);
    d->window->SetGeometry(QRect(PlacedNear(area, size, screen->availableGeometry(),
                                            widget->layoutDirection() == Qt::RightToLeft),
                                 size));
    d->Show();
}

void Popup::showToast() {
    d->FollowApplication();
    if (d->toast && isVisible()) {
        d->RestartTimer();
        return;
    }
    d->LeaveToastStack();
    QScreen* screen = d->ToastScreen();
    const QSize size = d->Size(screen);
    d->UseSurface(d->ToastSurface(screen));
    const ToastStack::Place place = d->ToastPlace(screen);
    d->Surface().SetGeometry(QRect(ToastStack::StartOf(place, size), size));
    d->toast = true;
    ToastStack::Instance().Join(d.get(), place, size,
                                [this](const QPoint& slot) { d->SlideTo(slot); });
    d->Show();
}

void Popup::hide() {
    if (!isVisible()) return;
    d->LeaveToastStack();
    d->hideTimer.stop();
    d->keyboardFocus = false;
    d->Surface().Hide();
    d->window->View().FocusOnAnchor(-1);
    emit hidden();
}

void Popup::focusLinks() {
    if (!isVisible()) return;
    d->Surface().TakeFocus();
    PopupView& view = d->window->View();
    if (view.FocusAnchor() < 0) view.FocusOnAnchor(view.NextAnchor(-1));
}

bool Popup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != d->window.get()) return false;
    switch (event->type()) {
        case QEvent::Enter:
            d->PointerEntered();
            break;
        case QEvent::Leave:
            d->PointerLeft();
            break;
        case QEvent::WindowDeactivate:
            d->KeyboardReturned();
            break;
        case QEvent::ApplicationPaletteChange:
        case QEvent::ApplicationFontChange:
            d->ApplyLook();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace htmlpopup
