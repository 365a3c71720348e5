// Shows a popup with the installed library and checks what it painted: the frame's
// white outer edge and, inside it, the background colour it was given.
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>

#include "HTMLPopup.h"
#include "SystemColors.h"

namespace {

class Owner : public QWidget, public htmlpopup::TComponent {
public:
    Owner() : QWidget(nullptr), htmlpopup::TComponent(nullptr) {}
    ~Owner() override { DestroyComponents(); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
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
    return image.width() == 120 && image.height() == 80 && edge && background ? 0 : 1;
}
