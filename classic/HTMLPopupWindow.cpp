/*
 * Shows marked-up text in a frameless window that takes no focus, and turns mouse moves and
 * presses into hover and click events. The layout is made on demand: Paint, HitTest, PressAnchor
 * and ReadLaidOut go through LaidOut, which builds it from MarkupParams and keeps it until
 * ForgetLayout drops it or a changed size, resolution or image source makes it stale. The
 * remembered hover anchor and its rectangle let a mouse move repaint only the anchors concerned.
 * The paint, move and press handlers do their work inside RunGuarded.
 */
#include "HTMLPopupWindow.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "ErrorReporting.h"
#include "FileIcons.h"
#include "HTMLPictureCache.h"
#include "HTMLPopupWindowAccessible.h"
#include "ImageList.h"
#include "LaidOutText.h"
#include "PictureContainer.h"
#include "PopupBackground.h"
#include "QtCanvas.h"
#include "QtLineBreaks.h"
#include "TextWindowAccessible.h"

namespace htmlpopup {

namespace {

// A window the window manager leaves alone (X11 override-redirect): it is neither
// framed, nor moved, nor kept on screen, nor listed in a taskbar, and showing it
// never moves the focus. Its type tells compositors it is a notification.
constexpr Qt::WindowFlags kPopupWindowFlags = Qt::Tool | Qt::FramelessWindowHint |
                                              Qt::WindowDoesNotAcceptFocus |
                                              Qt::X11BypassWindowManagerHint;

}  // namespace

THTMLPopupWindow::THTMLPopupWindow(TComponent* owner)
    : QWidget(nullptr, kPopupWindowFlags),
      TComponent(owner),
      pictureCache_(std::make_unique<THTMLPictureCache>()) {
    InstallClassicAccessibility();
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The type is given to the native window, so that has to exist first.
    create();
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    // Qt then does not clear the background first, so Paint has to cover the entire window itself,
    // by shading or by filling.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt reports moves only while a button is held, and TrackMouse would not see
    // plain hovering.
    setMouseTracking(true);
}

THTMLPopupWindow::~THTMLPopupWindow() = default;

TImageList* THTMLPopupWindow::Images() const {
    return images_.Get();
}

// There is no test for an equal value, so setting the same list again also forces a new layout.
void THTMLPopupWindow::SetImages(TImageList* value) {
    images_.Reset(value);
    ForgetLayout();
}

TPictureContainer* THTMLPopupWindow::PictureContainer() const {
    return pictureContainer_.Get();
}

void THTMLPopupWindow::SetPictureContainer(TPictureContainer* value) {
    pictureContainer_.Reset(value);
    ForgetLayout();
}

void THTMLPopupWindow::SetUtf8Text(bool value) {
    // An unchanged value keeps the layout and reports nothing.
    if (value == utf8Text_) return;
    Changed(utf8Text_, value);
    ReportShownTextChange(*this);
}

void THTMLPopupWindow::SetText(const std::string& value) {
    if (value == text_) return;
    Changed(text_, value);
    // Reported last, when the field already holds the new text.
    ReportShownTextChange(*this);
}

// Only drops the layout; the next call of LaidOut builds another. References obtained from LaidOut
// before this call are no longer valid.
void THTMLPopupWindow::ForgetLayout() {
    laidOut_.reset();
}

void THTMLPopupWindow::SetHover(bool value) {
    Changed(hover_, value);
    // No anchor counts as hovered until the next mouse move, so nothing carries over from the
    // previous mode.
    hoverAnchor_ = -1;
}

void THTMLPopupWindow::SetParentWindow(QWidget* window) {
    parentWindow_ = window;
    QWindow* owner = nullptr;
    if (window) {
        // A child widget need not have a native window of its own, so the top-level one is used.
        QWidget* top = window->window();
        if (!top->windowHandle()) top->winId();  // its native window, to be owned by
        owner = top->windowHandle();
    }
    // The constructor's create() guarantees that this window has a handle. Null removes an earlier
    // owner window.
    windowHandle()->setTransientParent(owner);
}

TRect THTMLPopupWindow::TextRect() const {
    return TextRectangle({Width(), Height()}, borderSize_);
}

// Built afresh from the current fields on each call, which lets LaidOut compare it with the
// parameters of the existing layout.
RenderMarkupParams THTMLPopupWindow::MarkupParams() const {
    RenderMarkupParams params;
    params.Rect = TextRect();
    params.Images = images_.Get();
    // The layout is made without a focused anchor; Paint supplies focusAnchor_ at each drawing, so
    // moving the focus needs no new layout.
    params.FocusAnchor = -1;
    params.ShadowOffset = 1;
    params.MeasureOnly = false;
    params.ScaleImages = false;
    params.IgnoreTextColors = false;
    params.WordWrap = true;
    params.ImageScale = 1.0;
    params.AnchorColor = anchorColor_;
    params.HoverBackColor = clNone;
    params.HoverFontColor = clNone;
    params.ShadowColor = clGray;
    params.PictureCache = pictureCache_.get();
    params.PictureContainer = pictureContainer_.Get();
    params.FileIcons = &SystemFileIcons();
    // Static because the layout keeps these parameters, pointer included, beyond this call.
    static const QtLineBreaks lineBreaks;
    params.Encoding = utf8Text_ ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    // The picture cache must read picture locations in the same encoding as the text.
    pictureCache_->SetLocationEncoding(params.Encoding);
    params.LineBreaks = &lineBreaks;
    params.BlinkOn = true;
    params.Hover = hover_;
    return params;
}

// Laid out anew for another text rectangle or resolution, and when the image
// list or picture container has gone (their references empty themselves).
LaidOutText& THTMLPopupWindow::LaidOut() {
    const RenderMarkupParams params = MarkupParams();
    if (!laidOut_ || laidOut_->Params().Rect != params.Rect ||
        laidOut_->Params().Images != params.Images ||
        laidOut_->Params().PictureContainer != params.PictureContainer ||
        !(laidOutPpi_ == TSize{logicalDpiX(), logicalDpiY()})) {
        laidOut_ =
            std::make_unique<LaidOutText>(text_, params, font_, TRect{0, 0, Width(), Height()},
                                          [this](const auto& use) { WithScratchCanvas(use); });
        // Stored only after the layout has been built: if building raises, the old layout and its
        // resolution still belong together.
        laidOutPpi_ = TSize{logicalDpiX(), logicalDpiY()};
    }
    return *laidOut_;
}

// Background, frame and text are drawn in this order, each over the one before. The area is passed
// on only to the text; background and frame are drawn for the full window.
void THTMLPopupWindow::Paint(Canvas& canvas, const TRect* area) {
    const TSize size{Width(), Height()};
    if (shadeEnable_) {
        DrawShading(canvas, size, shadeStartColor_, shadeEndColor_, shadeDirection_ == sdHorizontal,
                    shadeSteps_);
    } else {
        const TColor brushColor = canvas.BrushColor();
        canvas.SetBrushColor(color_);
        canvas.FillRect({0, 0, size.Width, size.Height});
        canvas.SetBrushColor(brushColor);
    }
    if (borderSize_ == 0)
        DrawThinFrame(canvas, {0, 0, size.Width, size.Height}, cl3DLight, cl3DDkShadow);
    else
        DrawFrameBand(canvas, size, borderSize_);

    LaidOut().Paint(canvas, hoverAnchor_, focusAnchor_, area);
}

bool THTMLPopupWindow::HitTest(int x, int y, RenderMarkupOutputs& outputs) {
    return LaidOut().HitTest(x, y, outputs);
}

// The canvas lives only as long as the call, so the function given must not keep it. One pixel is
// enough because measuring text does not depend on the image's size.
void THTMLPopupWindow::WithScratchCanvas(const std::function<void(Canvas&)>& use) {
    // What is drawn is thrown away: the layout only needs the window's fonts and
    // resolution.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QtCanvas canvas(scratch);
    canvas.SetPixelsPerInch(logicalDpiX(), logicalDpiY());
    canvas.SetFont(font_);
    use(canvas);
}

// An anchor with an empty target is treated like plain text and ends the hover.
void THTMLPopupWindow::TrackMouse(int x, int y) {
    RenderMarkupOutputs outputs;
    const bool onAnchor = HitTest(x, y, outputs);
    const std::string target = onAnchor ? outputs.AnchorAtPoint : std::string();
    if (!target.empty()) {
        setCursor(Qt::PointingHandCursor);
        // Repaints only on a change: going from anchor 2 to anchor 3 updates both rectangles,
        // moving within anchor 3 updates none.
        if (hoverAnchor_ != outputs.AnchorIndexAtPoint && hover_) {
            // Straight from one anchor onto the next: the one left loses its
            // underline too.
            if (hoverAnchor_ != -1) InvalidateRect(hoverAnchorRect_);
            InvalidateRect(outputs.AnchorRectAtPoint);
        }
        // Remembered even when hover_ is off.
        hoverAnchor_ = outputs.AnchorIndexAtPoint;
        hoverAnchorRect_ = outputs.AnchorRectAtPoint;
        ReportHover(target);
    } else {
        MouseLeft();
    }
}

void THTMLPopupWindow::MouseLeft() {
    setCursor(Qt::ArrowCursor);
    // The repaint is only queued here, so it runs after the index has been reset and draws the
    // anchor without its underline.
    if (hoverAnchor_ != -1 && hover_) InvalidateRect(hoverAnchorRect_);
    hoverAnchor_ = -1;
    ReportHover(std::string());
}

// Calls the handler only when the target changes; an empty target means that no anchor is under
// the mouse. Moving onto "a", within it and off again gives two calls, with "a" and with an empty
// string.
void THTMLPopupWindow::ReportHover(const std::string& target) {
    if (target == hoverTarget_) return;
    // Set before the call, so that a handler causing the same report again is not called a second
    // time.
    hoverTarget_ = target;
    if (onAnchorHover_) {
        const TAnchorClickEvent handler = onAnchorHover_;
        handler(this, target);
    }
}

void THTMLPopupWindow::ClickAt(int x, int y) {
    RenderMarkupOutputs outputs;
    if (HitTest(x, y, outputs) && onAnchorClick_) {
        // The handler may rebind the event or destroy this window (with its owner):
        // call a copy and look whether the window is still there afterwards.
        const TAnchorClickEvent handler = onAnchorClick_;
        const TComponentRef<THTMLPopupWindow> self(this);
        handler(this, outputs.AnchorAtPoint);
        if (!self) return;
    }
    // Reached by clicks beside the anchors too, so they also give the activation back.
    if (returnsActivation_) ReturnActivation();
    if (hoverAnchor_ != -1 && hover_) InvalidateRect(hoverAnchorRect_);
}

// The index counts the layout's anchors from 0: with three anchors, 0 to 2 are valid. Another
// index, or no handler, does nothing.
void THTMLPopupWindow::PressAnchor(int index) {
    const std::vector<LaidOutText::Anchor>& anchors = LaidOut().Anchors();
    if (index < 0 || index >= static_cast<int>(anchors.size()) || !onAnchorClick_) return;
    // The handler may rebind the event or destroy this window: a copy is called.
    const TAnchorClickEvent handler = onAnchorClick_;
    handler(this, anchors[static_cast<size_t>(index)].Target);
}

// The layout is lent for the duration of the call only, since a later change may replace it.
void THTMLPopupWindow::ReadLaidOut(const std::function<void(LaidOutText&)>& read) {
    RunGuarded([&] { read(LaidOut()); });
}

void THTMLPopupWindow::InvalidateRect(const TRect& rect) {
    if (rect.Width() > 0 && rect.Height() > 0)
        update(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
}

void THTMLPopupWindow::ReturnActivation() {
    if (parentWindow_) parentWindow_->window()->activateWindow();
}

void THTMLPopupWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect updated = event->rect();
    // QRect::right() and bottom() name the last pixel, while TRect ends one past it: an update
    // from 0, 10 pixels wide, has right 9 and becomes Right 10.
    const TRect area{updated.left(), updated.top(), updated.right() + 1, updated.bottom() + 1};
    RunGuarded([&] {
        QtCanvas canvas(painter);
        canvas.SetPixelsPerInch(logicalDpiX(), logicalDpiY());
        Paint(canvas, &area);
    });
}

void THTMLPopupWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    RunGuarded([&] { TrackMouse(point.x(), point.y()); });
}

void THTMLPopupWindow::leaveEvent(QEvent*) {
    MouseLeft();
}

// The click is taken at the press, with any mouse button, not at the release.
void THTMLPopupWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    RunGuarded([&] { ClickAt(point.x(), point.y()); });
}

}  // namespace htmlpopup
