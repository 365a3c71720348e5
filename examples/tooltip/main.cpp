// A rich tool tip with htmlpopup::ToolTip: resting the mouse on the "Save" button
// shows a tool tip with a link below the mouse; the mouse can go on into it and
// click the link, which comes back to the program (it prints the target). Tab
// onto the button shows the tool tip below the button; Escape hides it.
#include <htmlpopup/Popup.h>
#include <htmlpopup/ToolTip.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("htmlpopup tool tip example"));
    auto* layout = new QHBoxLayout(&window);
    auto* open = new QPushButton(QApplication::translate("ToolTip", "Open"));
    auto* save = new QPushButton(QApplication::translate("ToolTip", "Save"));
    layout->addWidget(open);
    layout->addWidget(save);
    window.resize(320, 100);

    auto* tip = new htmlpopup::ToolTip(save);
    tip->setText(QApplication::translate(
        "ToolTip", "<a href=\"help:save\">Help on saving</a>: writes the file to disk."));
    tip->popup()->windowHandle()->setTitle(QStringLiteral("Save tool tip"));
    QObject::connect(tip, &htmlpopup::ToolTip::linkActivated, [](const QString& link) {
        std::printf("link %s\n", qPrintable(link));
        std::fflush(stdout);
    });
    window.show();
    return application.exec();
}
