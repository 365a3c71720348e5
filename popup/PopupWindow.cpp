#include "PopupWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "AnchorOutline.h"
#include "PopupAccessible.h"
#include "SystemColors.h"
#include "Windows1252Strings.h"

namespace htmlpopup {

namespace {

// The window renders in UTF-8, so the markup and what comes back (anchor
// targets, link texts, the plain text) pass through these two conversions and
// keep every character. Font names are read as Windows-1252 by the canvas.
std::string MarkupForRenderer(const QString& text) {
    return text.toStdString();
}

QString TextFromRenderer(const std::string& text) {
    return QString::fromStdString(text);
}

// The renderer sizes fonts in whole points.
int PointSize(const QFont& font) {
    if (font.pointSizeF() > 0) return qRound(font.pointSizeF());
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

}  // namespace

PopupWindow::PopupWindow() : THTMLPopupWindow(nullptr) {
    // Shown without activation like the popup window, but able to take the focus
    // when asked (a click, TakeFocus).
    overrideWindowFlags(windowFlags() & ~Qt::WindowDoesNotAcceptFocus);
    windowHandle()->setFlags(windowFlags());
    // New flags give the native window the type of its flags again: it is a
    // notification once more.
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification, false);
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification, true);
    setFocusPolicy(Qt::StrongFocus);
    SetReturnsActivation(false);
    SetUtf8Text(true);
    SetOnAnchorClick([this](TComponent*, const std::string& target) {
        emit linkActivated(TextFromRenderer(target));
    });
    SetOnAnchorHover([this](TComponent*, const std::string& target) {
        emit linkHovered(TextFromRenderer(target));
    });
}

PopupWindow::~PopupWindow() = default;

void PopupWindow::SetMarkup(const QString& markup) {
    SetText(MarkupForRenderer(markup));
    update();
}

void PopupWindow::SetTextFont(const QFont& font, const QColor& textColor) {
    TFont value;
    value.Name = UnicodeToWindows1252(font.family());
    value.Size = PointSize(font);
    value.Style.Bold = font.weight() >= QFont::DemiBold;
    value.Style.Italic = font.italic();
    value.Style.Underline = font.underline();
    value.Style.StrikeOut = font.strikeOut();
    value.Color = FromQColor(textColor);
    SetFont(value);
    update();
}

void PopupWindow::SetLinkColor(const QColor& color) {
    SetAnchorColor(FromQColor(color));
    update();
}

void PopupWindow::SetBackground(const QColor& color) {
    SetColor(FromQColor(color));
    update();
}

QString PopupWindow::PlainText() {
    QString text = TextFromRenderer(Measure(TextRect().Width()).PlainText);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int PopupWindow::AnchorCount() {
    return Measure(TextRect().Width()).AnchorCount;
}

PopupWindow::Link PopupWindow::LinkAt(int index) {
    const AnchorOutline outline = OutlineAnchor(index);
    Link link;
    link.target = TextFromRenderer(outline.Target);
    link.text = TextFromRenderer(outline.Text).simplified();
    if (link.text.isEmpty()) link.text = link.target;
    for (const TRect& piece : outline.Pieces)
        link.area += QRect(piece.Left, piece.Top, piece.Width(), piece.Height());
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
    if (index == FocusAnchor()) return;
    SetFocusAnchor(index);
    update();
    ReportLinkFocus(*this, index);
}

void PopupWindow::MoveFocusFrame(bool forward) {
    const int count = AnchorCount();
    if (count == 0) return;
    const int current = FocusAnchor();
    if (forward)
        FocusOnAnchor(current < 0 ? 0 : (current + 1) % count);
    else
        FocusOnAnchor(current < 0 ? count - 1 : (current - 1 + count) % count);
}

bool PopupWindow::focusNextPrevChild(bool next) {
    MoveFocusFrame(next);
    return true;
}

void PopupWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            emit escapePressed();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            ActivateLink(FocusAnchor());
            break;
        default:
            THTMLPopupWindow::keyPressEvent(event);
    }
}

void PopupWindow::mousePressEvent(QMouseEvent* event) {
    TakeFocus();
    THTMLPopupWindow::mousePressEvent(event);
}

void PopupWindow::hideEvent(QHideEvent* event) {
    THTMLPopupWindow::hideEvent(event);
    if (previousFocus_ && QGuiApplication::focusWindow() == windowHandle())
        previousFocus_->requestActivate();
    previousFocus_.clear();
}

}  // namespace htmlpopup
