/*
 * Lays out the popup's text, paints it over a kept background and turns mouse and key input into
 * signals. Questions about the shown text go through Shown, which finds or makes the layout for
 * the current width; a new look or resolution empties the kept layouts, so the next question lays
 * the text out anew. Size, look and resolution therefore have to be set before measuring or
 * painting. hoverAnchor_ counts links from 1, while focusAnchor_ and pressedAnchor_ count from 0;
 * -1 means none in all three.
 */
#include "PopupView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <utility>

#include "ClampedMath.h"
#include "FileIcons.h"
#include "FontResolver.h"
#include "HTMLPictureCache.h"
#include "PopupBackground.h"
#include "QtCanvas.h"
#include "QtLineBreaks.h"
#include "SystemColors.h"

namespace htmlpopup {

namespace {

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
    // A tallest available height of 1040 with 20 of chrome leaves 1020. The result is at least 1,
    // even when the frame is taller than the screen.
    return tallest > 0 ? std::max(1, tallest - chromeHeight) : kTallestText;
}

}  // namespace

PopupView::PopupView() : pictureCache_(std::make_unique<THTMLPictureCache>()) {
    pictureCache_->SetLocationEncoding(TextEncoding::Utf8);
}

PopupView::~PopupView() = default;

// The layouts go before the pictures, since they watch the images that Forget drops. The old hover
// number means nothing in a new text. focusAnchor_ stays, and PaintFocusFrames skips it when the
// new text has fewer links.
void PopupView::LookChanged() {
    laidOut_.clear();
    images_.Forget();
    background_ = QPixmap();
    hoverAnchor_ = -1;
    emit repaintRequested(QRegion(0, 0, size_.width(), size_.height()));
}

// The kept layouts learn of the change themselves (they watch the images).
void PopupView::ImagesChanged() {
    emit repaintRequested(QRegion(0, 0, size_.width(), size_.height()));
}

// Nothing has to be dropped here: layouts are looked up by width, and Background compares its
// pixmap's size with the new one.
void PopupView::SetSize(const QSize& size) {
    size_ = size;
}

void PopupView::SetPixelsPerInch(int x, int y) {
    // PopupLayerSurface calls this at each paint, so unchanged values must not cost the kept
    // layouts.
    if (x == ppiX_ && y == ppiY_) return;
    ppiX_ = x;
    ppiY_ = y;
    laidOut_.clear();
}

TRect PopupView::TextRect() const {
    return TextRectangle({size_.width(), size_.height()}, look_.BorderSize);
}

QSize PopupView::ChromeSize() const {
    // An empty area makes the text rectangle turn inside out by exactly the insets: if they were 8
    // on each side, Left would be 8 and Right -8, a chrome width of 16.
    const TRect inner = TextRectangle({0, 0}, look_.BorderSize);
    return QSize(inner.Left - inner.Right, inner.Top - inner.Bottom);
}

RenderMarkupParams PopupView::MarkupParams(int textWidth) const {
    // Static because the params carry its address into layouts that outlive this call.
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
    // The params hold plain pointers to pictureCache_ and images_. Both members are declared
    // before laidOut_, so they are destroyed after the layouts that use them; keep that order.
    params.PictureCache = pictureCache_.get();
    params.PictureContainer = &images_;
    params.FileIcons = &SystemFileIcons();
    params.Encoding = TextEncoding::Utf8;
    params.LineBreaks = &lineBreaks;
    return params;
}

// Measuring and painting both set up their canvas here. With different fonts or resolutions the
// painted text would no longer match its layout.
void PopupView::PrepareCanvas(QtCanvas& canvas) const {
    canvas.SetPixelsPerInch(ppiX_, ppiY_);
    canvas.SetQtFont(look_.Font);
}

// The reference is good only until the layout is dropped: a look or resolution change drops it,
// and so can a call with another width. Don't hold it across such calls.
LaidOutText& PopupView::LaidOut(int textWidth) {
    textWidth = std::max(1, textWidth);
    for (const auto& laidOut : laidOut_)
        if (laidOut->Params().Rect.Width() == textWidth) return *laidOut;
    // With 300 and then 400 kept, asking for 350 drops 300. Finding a kept layout does not move it
    // back in the queue, so the one made first goes first.
    if (laidOut_.size() >= 2) laidOut_.erase(laidOut_.begin());
    const RenderMarkupParams params = MarkupParams(textWidth);
    const QSize chrome = ChromeSize();
    const TRect shown{0, 0, ClampAdd(params.Rect.Right, chrome.width()),
                      ClampAdd(params.Rect.Bottom, chrome.height())};
    laidOut_.push_back(std::make_unique<LaidOutText>(
        look_.Text.toStdString(), params,
        FontResolver::StandIn(look_.Font, FromQColor(look_.TextColor)), shown,
        [this](const auto& use) {
            // Measuring needs a canvas with the right font and resolution but no room to draw, so
            // one pixel is enough. The canvas lives only while `use` runs.
            QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
            QtCanvas canvas(scratch);
            PrepareCanvas(canvas);
            use(canvas);
        }));
    return *laidOut_.back();
}

LaidOutText& PopupView::Shown() {
    return LaidOut(size_.width() - ChromeSize().width());
}

// Catches only what derives from std::exception. Callers set their default answer before the step,
// and that is what they return when it throws early.
template <typename Step>
void PopupView::Guarded(const Step& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        qWarning("htmlpopup: %s", failure.what());
    }
}

RenderMarkupOutputs PopupView::Measure(int textWidth) {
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

int PopupView::FittingWidth(int textWidth) {
    int width = textWidth;
    Guarded([&] {
        LaidOutText& laidOut = LaidOut(textWidth);
        const int widest = std::max(laidOut.Size().Width, laidOut.WidestRoom());
        // With 300 allowed, a widest line of 118 gives 120, and one of 299 gives 300 rather than
        // 301. If the layout fails, the answer stays `textWidth`.
        width = std::min(ClampAdd(widest, 2), textWidth);
    });
    return width;
}

QString PopupView::PlainText() {
    QString text;
    Guarded([&] { text = FromRenderer(Shown().ShownText()); });
    return text;
}

void PopupView::ReadShown(const std::function<void(LaidOutText&)>& read) {
    Guarded([&] { read(Shown()); });
}

int PopupView::AnchorCount() {
    int count = 0;
    Guarded([&] { count = Shown().AnchorCount(); });
    return count;
}

PopupView::Link PopupView::LinkAt(int index) {
    Link link;
    Guarded([&] {
        const std::vector<LaidOutText::Anchor>& anchors = Shown().Anchors();
        // Leaves only the lambda, so the caller gets an empty Link.
        if (index < 0 || index >= static_cast<int>(anchors.size())) return;
        const LaidOutText::Anchor& anchor = anchors[static_cast<size_t>(index)];
        link.target = FromRenderer(anchor.Target);
        // Line breaks and runs of spaces inside the link become single spaces; a link with only
        // white space, like an image link without text, then reads as its target.
        link.text = FromRenderer(anchor.Text).simplified();
        if (link.text.isEmpty()) link.text = link.target;
        for (const TRect& frame : anchor.Frames)
            link.area += QRect(frame.Left, frame.Top, frame.Width(), frame.Height());
    });
    return link;
}

void PopupView::ActivateLink(int index) {
    // Also covers Enter or Space with no link focused, where the index is -1.
    if (index < 0 || index >= AnchorCount()) return;
    emit linkActivated(LinkAt(index).target);
}

void PopupView::FocusOnAnchor(int index) {
    if (index == focusAnchor_) return;
    // Stored before the signals, so that slots asking FocusAnchor get the new link.
    focusAnchor_ = index;
    emit repaintRequested(QRegion(0, 0, size_.width(), size_.height()));
    emit focusMoved(index);
    // As a label tells of the link its keyboard focus moves to.
    ReportHovered(index >= 0 ? LinkAt(index).target : QString());
}

int PopupView::NextAnchor(int current, bool forward) {
    int anchor = -1;
    Guarded([&] { anchor = Shown().NextAnchor(current, forward); });
    return anchor;
}

void PopupView::MoveFocus(bool forward) {
    const int anchor = NextAnchor(focusAnchor_, forward);
    // When there is no link to go to, the frame stays where it is.
    if (anchor >= 0) FocusOnAnchor(anchor);
}

const QPixmap& PopupView::Background(qreal ratio) {
    if (!background_.isNull() && background_.deviceIndependentSize() == QSizeF(size_) &&
        qFuzzyCompare(background_.devicePixelRatio(), ratio))
        return background_;
    // The image is made in device pixels: a view of 300 by 100 at ratio 2 gets 600 by 200. Setting
    // the ratio on it lets the drawing below go on in view coordinates.
    QImage image((QSizeF(size_) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    {
        // The block ends the canvas before the image it paints on is turned into a pixmap.
        QtCanvas canvas(image);
        PrepareCanvas(canvas);
        const TSize area{size_.width(), size_.height()};
        const Shading& gradient = look_.Gradient;
        if (!gradient.isNone()) {
            DrawShading(canvas, area, FromQColor(gradient.start), FromQColor(gradient.end),
                        gradient.direction == Qt::Horizontal, gradient.steps);
        } else {
            canvas.SetBrushColor(FromQColor(look_.Background));
            canvas.FillRect({0, 0, area.Width, area.Height});
        }
        // A border size of 0 still draws a thin frame, hence the inset of at least 1 in Paint.
        if (look_.BorderSize == 0) {
            DrawThinFrame(canvas, {0, 0, area.Width, area.Height}, cl3DLight, cl3DDkShadow);
        } else {
            DrawFrameBand(canvas, area, look_.BorderSize);
        }
    }
    background_ = QPixmap::fromImage(image);
    return background_;
}

void PopupView::PaintFocusFrames(QtCanvas& canvas) {
    if (focusAnchor_ < 0) return;
    const std::vector<LaidOutText::Anchor>& anchors = Shown().Anchors();
    if (focusAnchor_ >= static_cast<int>(anchors.size())) return;
    for (const TRect& frame : anchors[static_cast<size_t>(focusAnchor_)].Frames)
        canvas.DrawFocusRect(frame);
}

void PopupView::Paint(QPainter& painter, const QRect& updated) {
    const QPaintDevice* device = painter.device();
    painter.drawPixmap(0, 0, Background(device != nullptr ? device->devicePixelRatioF() : 1.0));
    // The text stays inside the frame, also when the window is smaller than it.
    const int inset = std::max(1, look_.BorderSize);
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), size_).adjusted(inset, inset, -inset, -inset),
                        Qt::IntersectClip);
    // QRect::right() is x + width - 1, while TRect's right edge lies past the last pixel: an
    // update 300 wide from 0 has right() 299 and needs 300.
    const TRect area{updated.left(), updated.top(), updated.right() + 1, updated.bottom() + 1};
    Guarded([&] {
        QtCanvas canvas(painter);
        PrepareCanvas(canvas);
        Shown().Paint(canvas, hoverAnchor_, -1, &area);
        PaintFocusFrames(canvas);
    });
    // Stands outside the guarded step, so the clip is undone even when the step throws.
    painter.restore();
}

// Takes the number counted from 1, as hoverAnchor_ has it, so -1 is ignored and 1 reads
// anchors[0]. It lays out text without a guard of its own; MouseMoved and MouseLeft, which lead
// here, provide it.
void PopupView::RepaintAnchor(int anchor) {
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
    emit repaintRequested(region);
}

void PopupView::SetHoverAnchor(int anchor) {
    if (anchor == hoverAnchor_) return;
    // The underline leaves one link and appears on another, so both need repainting; without hover
    // underline neither changes its look.
    if (look_.HoverUnderline) {
        RepaintAnchor(hoverAnchor_);
        RepaintAnchor(anchor);
    }
    hoverAnchor_ = anchor;
    emit cursorChanged(anchor > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ReportHovered(anchor > 0 ? LinkAt(anchor - 1).target : QString());
}

// Mouse and keyboard focus share hoverTarget_, so a target is reported once when both reach it in
// turn, and moving between two links with the same target emits nothing.
void PopupView::ReportHovered(const QString& target) {
    if (target == hoverTarget_) return;
    hoverTarget_ = target;
    emit linkHovered(target);
}

void PopupView::MouseMoved(const QPoint& point) {
    Guarded([&] {
        const int anchor = Shown().AnchorAt(point.x(), point.y());
        // AnchorAt counts from 0, the hover number from 1.
        SetHoverAnchor(anchor >= 0 ? anchor + 1 : -1);
    });
}

void PopupView::MouseLeft() {
    Guarded([&] { SetHoverAnchor(-1); });
}

void PopupView::MousePressed(const QPoint& point) {
    pressedAnchor_ = -1;
    Guarded([&] { pressedAnchor_ = Shown().AnchorAt(point.x(), point.y()); });
}

void PopupView::MouseReleased(const QPoint& point) {
    // The press is used up here whatever follows, so a second release without a press finds -1 and
    // activates nothing.
    const int pressed = std::exchange(pressedAnchor_, -1);
    int anchor = -1;
    Guarded([&] { anchor = Shown().AnchorAt(point.x(), point.y()); });
    if (anchor >= 0 && anchor == pressed) ActivateLink(anchor);
}

// Enter and Space count as taken even when no link has the focus. Tab ends in the default case, so
// the window has to call MoveFocus for it.
bool PopupView::KeyPressed(int key) {
    switch (key) {
        case Qt::Key_Escape:
            emit escapePressed();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            ActivateLink(focusAnchor_);
            return true;
        default:
            return false;
    }
}

}  // namespace htmlpopup
