// Popups that live until the application object goes, or longer: two toasts that
// are children of the application object, the second still sliding when it is
// deleted, and a popup deleted only after it. Their windows have been painted (a
// window that has been painted can no longer be deleted once the application
// object has taken the window system down). The process must end cleanly, with
// status 0; the sanitizer build checks the memory on the way.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <set>

#include "Popup.h"

namespace {

// Notes the windows that have been painted.
class PaintWatch : public QObject {
public:
    void Watch(const htmlpopup::Popup& popup) {
        QWidget::find(popup.windowHandle()->winId())->installEventFilter(this);
        ++watched_;
    }
    bool AllPainted() const { return static_cast<int>(painted_.size()) == watched_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_.insert(watched);
        return false;
    }

private:
    std::set<QObject*> painted_;
    int watched_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<htmlpopup::Popup> outliving;
    auto application = std::make_unique<QApplication>(argc, argv);
    PaintWatch paints;
    htmlpopup::Popup* sliding = nullptr;
    for (const char* text : {"First <a href=\"1\">toast</a>", "Second toast"}) {
        sliding = new htmlpopup::Popup(application.get());
        sliding->setText(text);
        paints.Watch(*sliding);
        sliding->showToast();
    }
    outliving = std::make_unique<htmlpopup::Popup>();
    outliving->setText("Deleted after the application");
    paints.Watch(*outliving);
    outliving->showAt(QPoint(20, 20));

    QElapsedTimer timer;
    timer.start();
    const QRect start = sliding->geometry();
    while (!paints.AllPainted() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!paints.AllPainted()) {
        std::printf("the windows were not painted\n");
        return 1;
    }
    std::printf("painted; the second toast has %s\n",
                sliding->geometry() == start ? "not moved yet" : "moved");

    application.reset();
    outliving.reset();
    std::printf("closed down\n");
    return 0;
}
