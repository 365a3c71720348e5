// The popup on a real X server (run under Xvfb by ctest): the window appears at
// its place and size, owned by the form's window, without taking the input focus;
// the screen shows the pixels it paints; the pointer over its anchor gives the
// hand cursor, a click there reaches the popup's handler and gives the form the
// focus; a roll-up ends at the bottom right of the work area. Prints each check
// and exits non-zero when one fails.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <cstdio>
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

void ProcessEventsFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

// The screen as the X server holds it, compared with what the window paints.
void CheckScreenPixels(THTMLPopupWindow& window) {
    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, 200, 200, 150, 150)
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x) differing += painted.pixel(x, y) != screen.pixel(x, y);
    Check(screen.size() == QSize(150, 150) && differing == 0,
          "the screen shows the window's pixels (" + std::to_string(differing) + " differ)");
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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Check(QGuiApplication::platformName() == "xcb", "runs on the X11 platform");

    Form form;
    form.show();
    form.activateWindow();
    ProcessEventsFor(200);
    const QString formId = QString::number(form.winId());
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
    ProcessEventsFor(500);

    const QString id = QString::number(window.winId());
    const QString info = Run("xwininfo", {"-id", id});
    Check(
        Field(info, "Absolute upper-left X") == 200 && Field(info, "Absolute upper-left Y") == 200,
        "placed at 200, 200");
    Check(Field(info, "Width") == 150 && Field(info, "Height") == 150, "150 x 150 pixels");
    Check(info.contains("IsViewable"), "mapped and viewable");
    const QString properties = Run("xprop", {"-id", id, "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE"});
    Check(properties.contains(QString::number(form.winId(), 16)),
          "transient for the form's window");
    Check(properties.contains("_NET_WM_WINDOW_TYPE_UTILITY"), "a utility (tool) window");
    Check(Run("xdotool", {"getwindowfocus"}).trimmed() == formId,
          "the input focus stayed with the form when the popup showed");
    CheckScreenPixels(window);

    const QPoint anchor = AnchorPoint(window);
    Run("xdotool", {"mousemove", QString::number(anchor.x()), QString::number(anchor.y())});
    ProcessEventsFor(300);
    Check(window.HoverAnchor() == 1 && window.cursor().shape() == Qt::PointingHandCursor,
          "the pointer over the anchor: hand cursor, anchor 1 hovered");
    // Another window takes the activation; the click gives it to the popup's owner.
    QWidget other;
    other.setGeometry(500, 20, 100, 100);
    other.show();
    other.activateWindow();
    ProcessEventsFor(300);
    Check(QApplication::activeWindow() == &other, "another window is active before the click");
    Run("xdotool", {"click", "1"});
    ProcessEventsFor(300);
    Check(clicked == "target", "the click reached the popup's handler");
    Check(QApplication::activeWindow() == &form &&
              Run("xdotool", {"getwindowfocus"}).trimmed() == formId,
          "the form has the activation and the input focus after the click");

    popup->RollupPopup();
    ProcessEventsFor(200);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString rolled = Run("xwininfo", {"-id", id});
    Check(Field(rolled, "Absolute upper-left X") == area.right() + 1 - 170 &&
              Field(rolled, "Absolute upper-left Y") == area.bottom() + 1 - 150,
          "rolled up to the bottom right of the work area");

    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
