// The program the screen-reader tests look at through AT-SPI: a main window with
// an htmlpopup::Popup and a classic THTMLPopup beside it, driven by commands read
// line by line from standard input. Each command is answered with "ok COMMAND"
// once what it asked for is done (a popup shown is exposed at its place, a toast
// has slid to its end); a link that a popup activates is told as
// "activated TARGET" (the Qt popup) or "clicked TARGET" (the classic popup).
//
//   text MARKUP      the Qt popup's text
//   width PIXELS     the Qt popup's maximum width
//   show             the Qt popup at 100, 100
//   toast            the Qt popup as a toast
//   focus            focusLinks()
//   hide             hides the Qt popup
//   classic MARKUP   the classic popup shows MARKUP at 400, 100
//   mark WORD        names the main window "mark WORD" (screen readers are told)
//   quit
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <iostream>
#include <string>

#include "Component.h"
#include "HTMLPopup.h"
#include "Popup.h"
#include "ToastStack.h"

namespace htmlpopup {
namespace {

// The owner of both popups: a main form, both a widget and a component.
class Form : public QWidget, public TComponent {
public:
    Form() : TComponent(nullptr) {
        setWindowTitle(QStringLiteral("Screen reader subject"));
        setGeometry(20, 400, 300, 120);
    }
    ~Form() override { DestroyComponents(); }
};

void Tell(const std::string& line) {
    std::cout << line << std::endl;
}

// Calls `done` once `condition` holds, looking again on every turn of the event
// loop; after ten seconds it tells what it waited for and ends the program.
void WhenTrue(const std::function<bool()>& condition, const std::function<void()>& done,
              const std::string& waitingFor) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (condition()) {
            timer->deleteLater();
            delete clock;
            done();
        } else if (clock->elapsed() > 10000) {
            Tell("timed out waiting for " + waitingFor);
            QCoreApplication::exit(1);
        }
    });
    timer->start(5);
}

class Subject {
public:
    Subject() : classic_(&form_) {
        popup_.setTimeout(0);
        QObject::connect(&popup_, &Popup::linkActivated,
                         [](const QString& target) { Tell("activated " + target.toStdString()); });
        classic_.PopupLeft = 400;
        classic_.PopupTop = 100;
        classic_.PopupWidth = 220;
        classic_.PopupHeight = 120;
        classic_.Utf8Text = true;
        classic_.OnAnchorClick = [](TComponent*, const std::string& target) {
            Tell("clicked " + target);
        };
        form_.show();
    }

    void Run(const std::string& line) {
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        const auto ok = [command] { Tell("ok " + command); };
        if (command == "text") {
            popup_.setText(QString::fromStdString(argument));
            ok();
        } else if (command == "width") {
            popup_.setMaximumWidth(std::stoi(argument));
            ok();
        } else if (command == "show") {
            popup_.showAt(QPoint(100, 100));
            WhenTrue([this] { return Placed(popup_.windowHandle(), popup_.geometry()); }, ok,
                     "the popup to show");
        } else if (command == "toast") {
            popup_.showToast();
            // The only toast slides up to the bottom right corner of its screen.
            const QRect available = popup_.windowHandle()->screen()->availableGeometry();
            const QSize size = popup_.geometry().size();
            const QRect slot(
                available.x() + available.width() - ToastStack::kMargin - size.width(),
                available.y() + available.height() - ToastStack::kMargin - size.height(),
                size.width(), size.height());
            WhenTrue([this, slot] { return Placed(popup_.windowHandle(), slot); }, ok,
                     "the toast to slide in");
        } else if (command == "focus") {
            popup_.focusLinks();
            WhenTrue([this] { return popup_.windowHandle()->isActive(); }, ok,
                     "the popup to be active");
        } else if (command == "hide") {
            popup_.hide();
            ok();
        } else if (command == "classic") {
            classic_.SetText({argument});
            classic_.ShowPopup();
            THTMLPopupWindow* window = classic_.Window();
            const QRect place(classic_.PopupLeft, classic_.PopupTop, classic_.PopupWidth,
                              classic_.PopupHeight);
            WhenTrue([window, place] { return Placed(window->windowHandle(), place); }, ok,
                     "the classic popup to show");
        } else if (command == "mark") {
            form_.setAccessibleName(QString::fromStdString(line));
            ok();
        } else if (command == "quit") {
            QCoreApplication::quit();
        } else {
            Tell("unknown command " + command);
        }
    }

private:
    static bool Placed(const QWindow* window, const QRect& place) {
        return window != nullptr && window->isExposed() && window->geometry() == place;
    }

    Form form_;
    Popup popup_;
    THTMLPopup classic_;
};

}  // namespace
}  // namespace htmlpopup

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    htmlpopup::Subject subject;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[4096];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, static_cast<size_t>(count));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            subject.Run(line);
        }
    });
    htmlpopup::Tell("ready");
    return application.exec();
}
