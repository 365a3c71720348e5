#include "PopupWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtGlobal>
#include <algorithm>
#include <exception>

#include "ClampedMath.h"
#include "FileIcons.h"
#include "FontResolver.h"
#include "HTMLPictureCache.h"
#include "PopupAccessible.h"
#include "PopupBackground.h"
#include "QtCanvas.h"
#include "QtLineBreaks.h"
#include "SystemColors.h"

namespace htmlpopup {

namespace {

// A window the window manager leaves alone (X11 override-redirect): it is neither
// framed, nor moved, nor kept on screen, nor listed in a taskbar. Showing it
// never activates it; a click or TakeFocus gives it the focus.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;

// Without screens (before any is known) a text is laid out this tall at most.
constexpr int kTallestText = 1 << 20;

QString FromRenderer(const std::string& text) {
    return QString::fromStdString(text);
}

// What the text rectangle's height is limited to: the tallest screen's
// available height less the frame, as no window is larger than its screen.
int TallestText(int chromeHeight) {
    int tallest = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        tallest = std::max(tallest, screen->availableGeometry().height());
    return tallest > 0 ? std::max(1, tallest - chromeHeight) : kTallestText;
}

}  // namespace

PopupWindow::PopupWindow()
    : QWidget(nullptr, kWindowFlags), pictureCache_(std::make_unique<THTMLPictureCache>()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The type is given to the native window, so that has to exist first.
    create();
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

PopupWindow::~PopupWindow() = default;

void PopupWindow::LookChanged() {
    laidOut_.clear();
    background_ = QPixmap();
    hoverAnchor_ = -1;
    update();
}

void PopupWindow::SetParentWindow(QWidget* window) {
    QWindow* owner = nullptr;
    if (window) {
        QWidget* top = window->window();
        if (!top->windowHandle()) top->winId();  // its native window, to be owned by
        owner = top->windowHandle();
    }
    windowHandle()->setTransientParent(owner);
}

TRect PopupWindow::TextRect() const {
    return TextRectangle({width(), height()}, look_.BorderSize);
}

QSize PopupWindow::ChromeSize() const {
    const TRect inner = TextRectangle({0, 0}, look_.BorderSize);
    return QSize(inner.Left - inner.Right, inner.Top - inner.Bottom);
}

RenderMarkupParams PopupWindow::MarkupParams(int textWidth) const {
    static const QtLineBreaks lineBreaks;
    const TRect corner = TextRectangle({0, 0}, look_.BorderSize);
    RenderMarkupParams params;
    params.Rect = TRect{corner.Left, corner.Top, ClampAdd(corner.Left, textWidth),
                        ClampAdd(corner.Top, TallestText(ChromeSize().height()))};
    params.ShadowOffset = 1;
    params.WordWrap = true;
    params.BlinkOn = true;
    params.Hover = look_.HoverUnderline;
    params.AnchorColor = FromQColor(look_.LinkColor);
    params.HoverBackColor = clNone;
    params.HoverFontColor = clNone;
    params.ShadowColor = clGray;
    params.PictureCache = pictureCache_.get();
    params.FileIcons = &SystemFileIcons();
    params.Encoding = TextEncoding::Utf8;
    params.LineBreaks = &lineBreaks;
    return params;
}

void PopupWindow::PrepareCanvas(QtCanvas& canvas) const {
    canvas.SetPixelsPerInch(logicalDpiX(), logicalDpiY());
    canvas.SetQtFont(look_.Font);
}

LaidOutText& PopupWindow::LaidOut(int textWidth) {
    textWidth = std::max(1, textWidth);
    for (const auto& laidOut : laidOut_)
        if (laidOut->Params().Rect.Width() == textWidth) return *laidOut;
    if (laidOut_.size() >= 2) laidOut_.erase(laidOut_.begin());
    const RenderMarkupParams params = MarkupParams(textWidth);
    const QSize chrome = ChromeSize();
    const TRect shown{0, 0, ClampAdd(params.Rect.Right, chrome.width()),
                      ClampAdd(params.Rect.Bottom, chrome.height())};
    laidOut_.push_back(std::make_unique<LaidOutText>(
        look_.Text.toStdString(), params,
        FontResolver::StandIn(look_.Font, FromQColor(look_.TextColor)), shown,
        [this](const auto& use) {
            QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
            QtCanvas canvas(scratch);
            PrepareCanvas(canvas);
            use(canvas);
        }));
    return *laidOut_.back();
}

LaidOutText& PopupWindow::Shown() {
    return LaidOut(width() - ChromeSize().width());
}

template <typename Step>
void PopupWindow::Guarded(const Step& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        qWarning("htmlpopup: %s", failure.what());
    }
}

RenderMarkupOutputs PopupWindow::Measure(int textWidth) {
    RenderMarkupOutputs outputs;
    Guarded([&] {
        LaidOutText& laidOut = LaidOut(textWidth);
        const TSize size = laidOut.Size();
        outputs.MaxLineWidth = size.Width;
        outputs.TotalHeight = size.Height;
        outputs.AnchorCount = laidOut.AnchorCount();
    });
    return outputs;
}

QString PopupWindow::PlainText() {
    QString text;
    Guarded([&] { text = FromRenderer(Shown().ShownText()); });
    return text;
}

int PopupWindow::AnchorCount() {
    int count = 0;
    Guarded([&] { count = Shown().AnchorCount(); });
    return count;
}

PopupWindow::Link PopupWindow::LinkAt(int index) {
    Link link;
    Guarded([&] {
        const std::vector<LaidOutText::Anchor>& anchors = Shown().Anchors();
        if (index < 0 || index >= static_cast<int>(anchors.size())) return;
        const LaidOutText::Anchor& anchor = anchors[static_cast<size_t>(index)];
        link.target = FromRenderer(anchor.Target);
        link.text = FromRenderer(anchor.Text).simplified();
        if (link.text.isEmpty()) link.text = link.target;
        for (const TRect& frame : anchor.Frames)
            link.area += QRect(frame.Left, frame.Top, frame.Width(), frame.Height());
    });
    return link;
}

void PopupWindow::ActivateLink(int index) {
    if (index < 0 || index >= AnchorCount()) return;
    emit linkActivated(LinkAt(index).target);
}

void PopupWindow::TakeFocus() {
    QWindow* active = QGuiApplication::focusWindow();
    if (active && active != windowHandle()) previousFocus_ = active;
    windowHandle()->requestActivate();
    emit focusTaken();
}

void PopupWindow::FocusOnAnchor(int index) {
    if (index == focusAnchor_) return;
    focusAnchor_ = index;
    update();
    ReportLinkFocus(*this, index);
}

int PopupWindow::NextAnchor(int current, bool forward) {
    int anchor = -1;
    Guarded([&] { anchor = Shown().NextAnchor(current, forward); });
    return anchor;
}

bool PopupWindow::focusNextPrevChild(bool next) {
    const int anchor = NextAnchor(focusAnchor_, next);
    if (anchor >= 0) FocusOnAnchor(anchor);
    return true;
}

const QPixmap& PopupWindow::Background() {
    const qreal ratio = devicePixelRatioF();
    if (!background_.isNull() && background_.deviceIndependentSize() == QSizeF(size()) &&
        qFuzzyCompare(background_.devicePixelRatio(), ratio))
        return background_;
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    {
        QtCanvas canvas(image);
        PrepareCanvas(canvas);
        const TSize area{width(), height()};
        const Shading& gradient = look_.Gradient;
        if (!gradient.isNone()) {
            DrawShading(canvas, area, FromQColor(gradient.start), FromQColor(gradient.end),
                        gradient.direction == Qt::Horizontal, gradient.steps);
        } else {
            canvas.SetBrushColor(FromQColor(look_.Background));
            canvas.FillRect({0, 0, area.Width, area.Height});
        }
        if (look_.BorderSize == 0) {
            DrawThinFrame(canvas, {0, 0, area.Width, area.Height}, cl3DLight, cl3DDkShadow);
        } else {
            DrawFrameBand(canvas, area, look_.BorderSize);
        }
    }
    background_ = QPixmap::fromImage(image);
    return background_;
}

void PopupWindow::PaintFocusFrames(QtCanvas& canvas) {
    if (focusAnchor_ < 0) return;
    const std::vector<LaidOutText::Anchor>& anchors = Shown().Anchors();
    if (focusAnchor_ >= static_cast<int>(anchors.size())) return;
    for (const TRect& frame : anchors[static_cast<size_t>(focusAnchor_)].Frames)
        canvas.DrawFocusRect(frame);
}

void PopupWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Background());
    // The text stays inside the frame, also when the window is smaller than it.
    const int inset = std::max(1, look_.BorderSize);
    painter.setClipRect(rect().adjusted(inset, inset, -inset, -inset));
    const QRect updated = event->rect();
    const TRect area{updated.left(), updated.top(), updated.right() + 1, updated.bottom() + 1};
    Guarded([&] {
        QtCanvas canvas(painter);
        PrepareCanvas(canvas);
        Shown().Paint(canvas, hoverAnchor_, -1, &area);
        PaintFocusFrames(canvas);
    });
}

void PopupWindow::RepaintAnchor(int anchor) {
    if (anchor < 1) return;
    const std::vector<LaidOutText::Anchor>& anchors = Shown().Anchors();
    if (anchor > static_cast<int>(anchors.size())) return;
    const LaidOutText::Anchor& drawn = anchors[static_cast<size_t>(anchor - 1)];
    QRegion region;
    for (const TRect& frame : drawn.Frames)
        region +=
            QRect(frame.Left, frame.Top, frame.Width(), frame.Height()).adjusted(-1, -1, 1, 1);
    for (const TRect& image : drawn.Images)
        region += QRect(image.Left, image.Top, image.Width(), image.Height());
    update(region);
}

void PopupWindow::SetHoverAnchor(int anchor) {
    if (anchor == hoverAnchor_) return;
    if (look_.HoverUnderline) {
        RepaintAnchor(hoverAnchor_);
        RepaintAnchor(anchor);
    }
    hoverAnchor_ = anchor;
    const QString target = anchor > 0 ? LinkAt(anchor - 1).target : QString();
    setCursor(anchor > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (target == hoverTarget_) return;
    hoverTarget_ = target;
    emit linkHovered(target);
}

void PopupWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    Guarded([&] {
        const int anchor = Shown().AnchorAt(point.x(), point.y());
        SetHoverAnchor(anchor >= 0 ? anchor + 1 : -1);
    });
}

void PopupWindow::leaveEvent(QEvent*) {
    Guarded([&] { SetHoverAnchor(-1); });
}

void PopupWindow::mousePressEvent(QMouseEvent* event) {
    TakeFocus();
    const QPoint point = event->position().toPoint();
    int anchor = -1;
    Guarded([&] { anchor = Shown().AnchorAt(point.x(), point.y()); });
    if (anchor >= 0) ActivateLink(anchor);
}

void PopupWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            emit escapePressed();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            ActivateLink(focusAnchor_);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

void PopupWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (previousFocus_ && QGuiApplication::focusWindow() == windowHandle())
        previousFocus_->requestActivate();
    previousFocus_.clear();
}

}  // namespace htmlpopup
