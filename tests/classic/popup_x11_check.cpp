// The popup on a real X server, with or without a window manager (run by ctest
// through scripts/virtual-display): the window appears exactly at its place and
// size, unframed and unlisted by the window manager, transient for the form's
// window and typed as a notification, without taking the input focus; the screen
// shows the pixels it paints; it stays above the form when the form is clicked;
// the pointer over its anchor gives the hand cursor and leaving the window from
// there takes it away; a click on the anchor reaches the popup's handler and gives
// the form the focus; a roll-up ends at the bottom right of the work area. Every
// wait is on a condition, with a time-out. Prints each check and exits non-zero
// when one fails.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "HTMLPopup.h"
#include "QtCanvas.h"
#include "SystemColors.h"

using namespace htmlpopup;

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

// Handles events until `condition` holds (true) or five seconds have passed (false).
bool WaitUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int Field(const QString& text, const QString& label) {
    const QRegularExpression pattern(QRegularExpression::escape(label) + R"(:\s*(-?\d+))");
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -99999;
}

class Form : public QWidget, public TComponent {
public:
    Form() : QWidget(nullptr), TComponent(nullptr) { setGeometry(20, 20, 300, 200); }
    ~Form() override { DestroyComponents(); }
};

QImage ScreenAt(int x, int y, int width, int height) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, x, y, width, height)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels of the screen at 200, 200 that differ from what the window paints.
int PixelsDifferingFromTheWindow(THTMLPopupWindow& window) {
    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = ScreenAt(200, 200, 150, 150);
    if (screen.size() != painted.size()) return -1;
    int differing = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x) differing += painted.pixel(x, y) != screen.pixel(x, y);
    return differing;
}

// The screen as the X server holds it, compared with what the window paints.
void CheckScreenPixels(THTMLPopupWindow& window) {
    Check(WaitUntil([&] { return PixelsDifferingFromTheWindow(window) == 0; }),
          "the screen shows the window's pixels (" +
              std::to_string(PixelsDifferingFromTheWindow(window)) + " differ)");
    const QImage screen = ScreenAt(200, 200, 150, 150);
    const TColor band6 = FromQColor(QColor::fromRgb(screen.pixel(22, 75)));
    Check(band6 == 0xF4C995, "band 6 of the gradient on screen at x 22");
    Check(FromQColor(QColor::fromRgb(screen.pixel(0, 0))) == clWhite, "outer frame edge");
    Check(FromQColor(QColor::fromRgb(screen.pixel(3, 75))) == ColorToRGB(clBtnFace), "frame band");
}

// A screen point on the popup's anchor, found by the window's own hit test.
QPoint AnchorPoint(THTMLPopupWindow& window) {
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QtCanvas canvas(scratch);
    canvas.SetPixelsPerInch(window.logicalDpiX(), window.logicalDpiY());
    canvas.SetFont(window.Font());
    const int y = window.TextRect().Top + canvas.TextHeight("gh") / 2;
    int found = -1;
    for (int x = 0; x < window.Width() && found < 0; ++x) {
        window.TrackMouse(x, y);
        if (window.HoverAnchor() == 1) found = x + 2;
    }
    window.SetHover(true);  // forget it again
    return window.mapToGlobal(QPoint(found, y));
}

// Counts the mouse presses a widget receives.
class PressCounter : public QObject {
public:
    explicit PressCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) ++Presses;
        return false;
    }
};

bool HasFocus(const QWidget& widget) {
    return Run("xdotool", {"getwindowfocus"}).trimmed() == QString::number(widget.winId());
}

void MovePointer(QPoint point) {
    Run("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Check(QGuiApplication::platformName() == "xcb", "runs on the X11 platform");
    const bool windowManager = qEnvironmentVariable("HTMLPOPUP_WM", "none") != "none";

    Form form;
    form.show();
    form.activateWindow();
    Check(WaitUntil([&] { return QApplication::activeWindow() == &form && HasFocus(form); }),
          "the form is shown and active");
    auto* popup = new THTMLPopup(&form);
    popup->BorderSize = 8;
    popup->Hover = true;
    popup->PopupLeft = 200;
    popup->PopupTop = 200;
    popup->PopupWidth = 150;
    popup->PopupHeight = 150;
    popup->ShadeEnable = true;
    popup->ShadeStartColor = 0xF2BF82;
    popup->ShadeEndColor = clWhite;
    popup->Text() = {"<A href=\"target\">anchor</A> and text"};
    std::string clicked;
    popup->OnAnchorClick = [&](TComponent* sender, const std::string& anchor) {
        if (sender == popup) clicked = anchor;
    };
    popup->ShowPopup();
    THTMLPopupWindow& window = *popup->Window();
    const QString id = QString::number(window.winId());
    Check(WaitUntil([&] {
              return Run("xwininfo", {"-id", id}).contains("IsViewable");
          }),
          "mapped and viewable");

    const QString info = Run("xwininfo", {"-id", id});
    Check(
        Field(info, "Absolute upper-left X") == 200 && Field(info, "Absolute upper-left Y") == 200,
        "placed at 200, 200");
    Check(Field(info, "Width") == 150 && Field(info, "Height") == 150, "150 x 150 pixels");
    const QString tree = Run("xwininfo", {"-tree", "-id", id});
    const QRegularExpression rootId(R"(Root window id: (0x[0-9a-f]+))");
    const QRegularExpression parentId(R"(Parent window id: (0x[0-9a-f]+))");
    Check(rootId.match(tree).captured(1) == parentId.match(tree).captured(1),
          "not put into a window manager's frame");
    Check(!Run("xprop", {"-root", "_NET_CLIENT_LIST"})
               .contains("0x" + QString::number(window.winId(), 16)),
          "not among the windows the window manager lists");
    const QString properties = Run("xprop", {"-id", id, "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE"});
    Check(properties.contains(QString::number(form.winId(), 16)),
          "transient for the form's window");
    Check(properties.contains("_NET_WM_WINDOW_TYPE_NOTIFICATION"), "typed as a notification");
    Check(HasFocus(form) && QApplication::activeWindow() == &form,
          "the input focus stayed with the form when the popup showed");
    CheckScreenPixels(window);

    // A click on the form raises it under a window manager: the popup stays above
    // it where they overlap. The window manager raises the form before it passes
    // the click on, so once the form has the click the stacking is final.
    PressCounter formPresses(form);
    MovePointer(form.mapToGlobal(QPoint(30, 30)));
    Run("xdotool", {"click", "1"});
    Check(WaitUntil([&] { return formPresses.Presses > 0; }), "the form got the click");
    const QPoint overlap = form.mapToGlobal(QPoint(form.width() - 5, form.height() - 5));
    Check(overlap.x() >= 200 && overlap.y() >= 200 &&
              ScreenAt(overlap.x(), overlap.y(), 1, 1).pixel(0, 0) ==
                  window.grab().toImage().pixel(overlap.x() - 200, overlap.y() - 200),
          "the popup stays above the form after the form was clicked");

    const QPoint anchor = AnchorPoint(window);
    MovePointer(anchor);
    Check(WaitUntil([&] {
              return window.HoverAnchor() == 1 && window.cursor().shape() == Qt::PointingHandCursor;
          }),
          "the pointer over the anchor: hand cursor, anchor 1 hovered");
    MovePointer(QPoint(700, 700));
    Check(WaitUntil([&] {
              return window.HoverAnchor() == -1 && window.cursor().shape() == Qt::ArrowCursor;
          }),
          "the pointer leaving the window from the anchor: arrow cursor, no anchor hovered");

    // Another window takes the activation; the click gives it to the popup's owner.
    QWidget other;
    other.setGeometry(500, 20, 100, 100);
    other.show();
    other.activateWindow();
    Check(WaitUntil([&] { return QApplication::activeWindow() == &other; }),
          "another window is active before the click");
    MovePointer(anchor);
    Run("xdotool", {"click", "1"});
    Check(WaitUntil([&] { return clicked == "target"; }), "the click reached the popup's handler");
    Check(WaitUntil([&] { return QApplication::activeWindow() == &form && HasFocus(form); }),
          "the form has the activation and the input focus after the click");

    popup->RollupPopup();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString rolled = Run("xwininfo", {"-id", id});
    Check(Field(rolled, "Absolute upper-left X") == area.right() + 1 - 170 &&
              Field(rolled, "Absolute upper-left Y") == area.bottom() + 1 - 150,
          "rolled up to the bottom right of the work area");
    if (windowManager) Check(HasFocus(form), "the form kept the input focus through the roll-up");

    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
