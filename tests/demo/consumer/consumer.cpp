// A program of someone else's, built against the installed package (through its
// CMake package or its pkg-config file): a toast with a translated text and a
// link through htmlpopup::Popup, then a popup of the classic component. It checks
// that the toast slid to the bottom right corner of the screen and what the
// classic popup painted: the frame's white outer edge and, inside it, the
// background colour it was given.
#include <htmlpopup/Popup.h>
#include <htmlpopup/classic/HTMLPopup.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace {

class Owner : public QWidget, public htmlpopup::TComponent {
public:
    Owner() : QWidget(nullptr), htmlpopup::TComponent(nullptr) {}
    ~Owner() override { DestroyComponents(); }
};

htmlpopup::Popup* ShowToast() {
    auto* toast = new htmlpopup::Popup(qApp);
    toast->setText(QCoreApplication::translate("Consumer", "Saved. <a href=\"undo\">Undo</a>"));
    toast->setTimeout(10000);
    QObject::connect(toast, &htmlpopup::Popup::linkActivated,
                     [](const QString& link) { std::printf("link %s\n", qPrintable(link)); });
    toast->showToast();
    return toast;
}

// Handles events until the toast's bottom right corner has come to rest near the
// available geometry's, for three seconds at most.
bool ToastSlidIntoTheCorner(const htmlpopup::Popup& toast) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QElapsedTimer timer;
    timer.start();
    auto inCorner = [&] {
        const QRect shown = toast.geometry();
        return toast.isVisible() && available.contains(shown) &&
               available.right() - shown.right() < 50 && available.bottom() - shown.bottom() < 50;
    };
    while (!inCorner() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QRect shown = toast.geometry();
    std::printf("toast at %d,%d %dx%d\n", shown.x(), shown.y(), shown.width(), shown.height());
    return inCorner();
}

bool ClassicPopupPaints() {
    Owner owner;
    auto* popup = new htmlpopup::THTMLPopup(&owner);
    popup->BorderSize = 4;
    popup->Color = htmlpopup::clYellow;
    popup->PopupWidth = 120;
    popup->PopupHeight = 80;
    popup->Text() = {"<B>Hello</B> from <A href=\"https://example.com/\">a consumer</A>"};
    popup->ShowPopup();
    const QImage image = popup->Window()->grab().toImage();
    const bool edge = QColor(image.pixel(0, 0)) == QColor(Qt::white);
    const bool background = QColor(image.pixel(60, 75)) == QColor(Qt::yellow);
    std::printf("size %dx%d, frame edge %s, background %s\n", image.width(), image.height(),
                edge ? "white" : "wrong", background ? "yellow" : "wrong");
    return image.width() == 120 && image.height() == 80 && edge && background;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const htmlpopup::Popup* toast = ShowToast();
    const bool toastOk = ToastSlidIntoTheCorner(*toast);
    const bool classicOk = ClassicPopupPaints();
    return toastOk && classicOk ? 0 : 1;
}
