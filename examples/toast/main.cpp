// Notifications with htmlpopup::Popup: each press of the window's button slides a
// toast up at the bottom right of the screen the window is on (the second screen
// when there is one), above the toasts still shown. A toast hides itself after
// four seconds, later while the mouse is over it; its link comes back to the
// program, which prints the link's target and hides that toast. Hidden toasts are
// deleted.
#include <htmlpopup/Popup.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cstdio>

namespace {

void ShowToast(QWidget* window, int number) {
    auto* toast = new htmlpopup::Popup(window);
    toast->setText(QApplication::translate("Toast",
                                           "<a href=\"toast:%1\">Toast %1</a>: "
                                           "a copy of your work was saved.")
                       .arg(number));
    toast->setTimeout(4000);
    toast->windowHandle()->setTitle(QStringLiteral("Toast %1").arg(number));
    QObject::connect(toast, &htmlpopup::Popup::linkActivated, toast, [toast](const QString& link) {
        std::printf("link %s\n", qPrintable(link));
        std::fflush(stdout);
        toast->hide();
    });
    QObject::connect(toast, &htmlpopup::Popup::hidden, toast, &QObject::deleteLater);
    toast->showToast();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QPushButton button(QApplication::translate("Toast", "Show a toast"));
    button.setWindowTitle(QStringLiteral("htmlpopup toast example"));
    button.resize(240, 80);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() > 1) button.move(screens[1]->availableGeometry().center() - QPoint(120, 40));
    int shown = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ShowToast(&button, ++shown); });
    button.show();
    return application.exec();
}
