// htmlpopup::Popup natively in a Wayland session (run by wayland_e2e.sh inside
// scripts/wayland-session): a main window with a line edit and a button, and
// popups shown near the button, at a point of the window and as toasts. What it
// checks is read from the compositor's own pixels (the Xvfb's root window, which
// the compositor's output fills): each popup and the window are found by a
// colour of their own. Input comes from xdotool on that Xvfb. Checks:
// showNear within 2 pixels of the button's bottom left, showAt at the asked
// point of the window; toasts 12 pixels from the output's bottom right corner
// (inside the window where the compositor has no layer shell), the second
// resting 8 pixels above the first and moving down when the first hides;
// showing any of them leaves the keyboard with the line edit; hovering and
// clicking a link report it; a click into a toast, or focusLinks, gives it the
// keyboard (Tab, Enter), and Escape hands it back. Every wait is on a condition
// with a time-out. Prints each check and "N passed, N failed", and ends with
// _exit: Qt 6.4's Wayland client may hang when it ends.
#include <htmlpopup/Popup.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

int passed = 0;
int failed = 0;

// Checks a condition that is waited for; the description is made afterwards,
// with what was seen.
void CheckWaited(bool ok, const std::function<std::string()>& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what().c_str());
    std::fflush(stdout);
    ++(ok ? passed : failed);
}

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    ++(ok ? passed : failed);
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

const QString kXvfb = qEnvironmentVariable("HTMLPOPUP_XVFB_DISPLAY");
const int kScale = std::max(1, qEnvironmentVariableIntValue("HTMLPOPUP_SCALE"));

// Runs xdotool on the Xvfb, which drives the compositor's pointer and keyboard.
void XDoTool(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", kXvfb);
    process.setProcessEnvironment(environment);
    process.start("xdotool", arguments);
    process.waitForFinished(10000);
}

// The compositor's pixels.
QImage Screenshot() {
    QProcess process;
    process.start("sh", {"-c", "xwd -root -silent -display \"$0\" | convert xwd:- png:-", kXvfb});
    process.waitForFinished(20000);
    return QImage::fromData(process.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

// Weston may shift a colour by one.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// The rectangle, in the output's logical pixels, that the pixels of `colour`
// fill on screen (empty: none).
QRect Found(const QImage& screen, QRgb colour) {
    int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if (!Near(line[x], colour)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return QRect();
    return QRect(left / kScale, top / kScale, (right - left + 1) / kScale,
                 (bottom - top + 1) / kScale);
}

// A popup's outer rectangle on screen: its background, inside its 1-pixel frame.
QRect PopupOnScreen(QRgb background) {
    const QRect inside = Found(Screenshot(), background);
    return inside.isEmpty() ? inside : inside.adjusted(-1, -1, 1, 1);
}

bool Close(const QPoint& a, const QPoint& b, int tolerance = 2) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

std::string Text(const QPoint& p) {
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

// Moves the pointer to a point in the output's logical pixels.
void PointerTo(const QPoint& point) {
    XDoTool({"mousemove", QString::number(point.x() * kScale + kScale / 2),
             QString::number(point.y() * kScale + kScale / 2)});
}

void ClickAt(const QPoint& point) {
    PointerTo(point);
    XDoTool({"click", "1"});
}

// Where the mouse finds the first link of a popup of the texts below: its
// first letters, on the first line.
QPoint OnFirstLink(const QRect& popup) {
    return popup.topLeft() + QPoint(12, 9);
}

constexpr QRgb kWindowColour = 0xFF00FF;
constexpr QRgb kNearColour = 0x00FFFF;
constexpr QRgb kAtColour = 0xFF8000;
constexpr QRgb kFirstToastColour = 0xFFFF00;
constexpr QRgb kSecondToastColour = 0x00FF00;

htmlpopup::Popup* MakePopup(QWidget* parent, const QString& text, QRgb colour) {
    auto* popup = new htmlpopup::Popup(parent);
    popup->setText(text);
    popup->setBackgroundColor(QColor::fromRgb(colour));
    popup->setTextColor(Qt::black);
    popup->setLinkColor(Qt::black);
    return popup;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::printf("compositor %s, scale %d, platform %s\n",
                qPrintable(qEnvironmentVariable("HTMLPOPUP_COMPOSITOR")), kScale,
                qPrintable(QGuiApplication::platformName()));
    Check(QGuiApplication::platformName() == "wayland", "runs on Qt's wayland platform");

    QWidget window;
    window.setWindowTitle("htmlpopup Wayland check");
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kWindowColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(480, 360);
    QLineEdit edit(&window);
    edit.setGeometry(20, 20, 200, 28);
    QPushButton button("Anchor", &window);
    button.setGeometry(40, 120, 120, 30);
    window.show();

    // Shown, and at rest (sway tiles it once it is shown).
    QRect shown;
    Check(WaitUntil([&] {
              const QRect before = shown;
              shown = Found(Screenshot(), kWindowColour);
              return shown.width() >= 400 && shown == before;
          }),
          "the window is shown");
    std::printf("window on screen at %s\n", Text(shown).c_str());
    const QPoint origin = shown.topLeft();
    ClickAt(origin + QPoint(100, 34));
    Check(WaitUntil([&] { return edit.hasFocus() && window.isActiveWindow(); }),
          "a click gives the line edit the keyboard");
    QString typed;
    auto typesIntoTheWindow = [&](const QString& key) {
        typed += key;
        XDoTool({"type", key});
        return WaitUntil([&] { return edit.text() == typed; });
    };

    QString hovered;
    QString activated;
    auto watch = [&](htmlpopup::Popup* popup) {
        QObject::connect(popup, &htmlpopup::Popup::linkHovered,
                         [&](const QString& link) { hovered = link; });
        QObject::connect(popup, &htmlpopup::Popup::linkActivated,
                         [&](const QString& link) { activated = link; });
    };

    // Near the button: below it, at its left edge.
    htmlpopup::Popup* near = MakePopup(
        &window, "<a href=\"near\">Near</a> the button, <a href=\"two\">two</a>", kNearColour);
    watch(near);
    near->showNear(&button);
    QRect popup;
    const QPoint belowButton = origin + QPoint(40, 150);
    CheckWaited(WaitUntil([&] {
                    return Close((popup = PopupOnScreen(kNearColour)).topLeft(), belowButton);
                }),
                [&] {
                    return "showNear: within 2 pixels of the button's bottom left (" + Text(popup) +
                           ", wanted " + Text(belowButton) + ")";
                });
    Check(typesIntoTheWindow("a"), "showNear left the keyboard with the window");
    PointerTo(OnFirstLink(popup));
    Check(WaitUntil([&] { return hovered == "near"; }), "the mouse on its link: linkHovered");
    XDoTool({"click", "1"});
    Check(WaitUntil([&] { return activated == "near"; }), "a click on it: linkActivated");
    Check(WaitUntil([&] { return !window.isActiveWindow() || edit.hasFocus(); }),
          "the window keeps the focus after the click");
    XDoTool({"key", "Tab", "Tab", "Return"});
    Check(WaitUntil([&] { return activated == "two"; }),
          "the click gave the popup the keyboard: Tab, Tab and Enter activate the second link");
    XDoTool({"key", "Escape"});
    Check(WaitUntil([&] { return !near->isVisible() && PopupOnScreen(kNearColour).isEmpty(); }),
          "Escape hides it");
    Check(typesIntoTheWindow("b"), "and hands the keyboard back to the window");

    // At a point of the window.
    htmlpopup::Popup* at = MakePopup(&window, "<a href=\"at\">At</a> a point", kAtColour);
    watch(at);
    at->showAt(window.mapToGlobal(QPoint(200, 60)));
    const QPoint asked = origin + QPoint(200, 60);
    CheckWaited(
        WaitUntil([&] { return Close((popup = PopupOnScreen(kAtColour)).topLeft(), asked); }), [&] {
            return "showAt: at the asked point of the window (" + Text(popup) + ", wanted " +
                   Text(asked) + ")";
        });
    Check(typesIntoTheWindow("c"), "showAt left the keyboard with the window");
    at->focusLinks();
    XDoTool({"key", "Return"});
    Check(WaitUntil([&] { return activated == "at"; }),
          "focusLinks, then Enter activates its link");
    XDoTool({"key", "Escape"});
    Check(WaitUntil([&] { return !at->isVisible(); }), "Escape hides it");
    Check(typesIntoTheWindow("d"), "and hands the keyboard back");

    // Toasts: in the output's corner, or inside the window without a layer shell.
    const bool layerShell = qEnvironmentVariable("HTMLPOPUP_COMPOSITOR") == "sway" ||
                            qEnvironmentVariable("HTMLPOPUP_COMPOSITOR") == "kwin";
    const QImage screen = Screenshot();
    const QRect output(0, 0, screen.width() / kScale, screen.height() / kScale);
    const QRect area = layerShell ? output : shown;
    const QPoint corner(area.right() - 12, area.bottom() - 12);
    htmlpopup::Popup* first =
        MakePopup(&window, "<a href=\"toast1\">First</a> toast", kFirstToastColour);
    htmlpopup::Popup* second = MakePopup(
        &window, "<a href=\"toast2\">Second</a> toast, two lines<br>long", kSecondToastColour);
    watch(first);
    watch(second);
    QObject::connect(first, &htmlpopup::Popup::linkActivated, first, &htmlpopup::Popup::hide);
    int places = 0;
    QPoint last = first->geometry().topLeft();
    first->showToast();
    QRect firstShown;
    // The places it passes, as fast as they come; then where the compositor shows it.
    const QPoint slot = first->geometry().topLeft();
    WaitUntil(
        [&] {
            if (first->geometry().topLeft() != last) ++places;
            last = first->geometry().topLeft();
            return !layerShell || last.y() <= slot.y() - first->geometry().height() - 12;
        },
        3000);
    CheckWaited(WaitUntil([&] {
                    firstShown = PopupOnScreen(kFirstToastColour);
                    return Close(firstShown.bottomRight(), corner, 0);
                }),
                [&] {
                    return std::string(layerShell ? "toast 1: 12 pixels from the output's "
                                                  : "toast 1: 12 pixels from the window's ") +
                           "bottom right (" + Text(firstShown) + ", its corner wanted at " +
                           Text(corner) + ")";
                });
    if (layerShell) Check(places >= 3, "it slid up through " + std::to_string(places) + " places");
    Check(typesIntoTheWindow("e"), "the toast left the keyboard with the window");
    second->showToast();
    QRect secondShown;
    CheckWaited(WaitUntil([&] {
                    secondShown = PopupOnScreen(kSecondToastColour);
                    return secondShown.right() == corner.x() &&
                           secondShown.bottom() == firstShown.top() - 8 - 1;
                }),
                [&] { return "toast 2 rests 8 pixels above toast 1 (" + Text(secondShown) + ")"; });
    Check(typesIntoTheWindow("f"), "toast 2 left the keyboard with the window");
    PointerTo(OnFirstLink(firstShown));
    Check(WaitUntil([&] { return hovered == "toast1"; }),
          "the mouse on toast 1's link: linkHovered");
    XDoTool({"click", "1"});
    Check(WaitUntil([&] { return activated == "toast1"; }), "a click on it: linkActivated");
    Check(WaitUntil([&] { return PopupOnScreen(kFirstToastColour).isEmpty(); }),
          "toast 1 hides (the program hides it)");
    Check(WaitUntil(
              [&] { return Close(PopupOnScreen(kSecondToastColour).bottomRight(), corner, 0); }),
          "toast 2 moves down into its place");
    secondShown = PopupOnScreen(kSecondToastColour);
    ClickAt(secondShown.bottomRight() - QPoint(4, 4));
    // A layer surface gets the keyboard from the compositor, which takes it from
    // the window; a popup of the window is lent the window's.
    if (layerShell)
        Check(WaitUntil([&] { return !window.isActiveWindow(); }),
              "the click gives toast 2 the keyboard from the window");
    XDoTool({"key", "Tab", "Return"});
    Check(WaitUntil([&] { return activated == "toast2"; }),
          "a click into toast 2 gives it the keyboard: Tab and Enter activate its link");
    XDoTool({"key", "Escape"});
    Check(WaitUntil(
              [&] { return !second->isVisible() && PopupOnScreen(kSecondToastColour).isEmpty(); }),
          "Escape hides toast 2");
    ClickAt(origin + QPoint(100, 34));
    Check(typesIntoTheWindow("g"), "the keyboard is the window's again");

    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    // Qt 6.4's Wayland client may hang in its display's destructor at the end.
    _exit(failed == 0 ? 0 : 1);
}
