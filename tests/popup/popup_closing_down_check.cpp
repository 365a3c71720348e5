// Popups that live until the application object goes, or longer: two toasts that
// are children of the application object, still sliding when it is deleted, and
// a popup deleted only after it. Each deletes its window, and the process ends
// cleanly (the sanitizer build checks the memory on the way). Exits 0 when all
// three windows were deleted.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "Popup.h"

namespace {

int deletedWindows = 0;

void CountWindowDeletion(const htmlpopup::Popup& popup) {
    QWidget* window = QWidget::find(popup.windowHandle()->winId());
    QObject::connect(window, &QObject::destroyed, [] { ++deletedWindows; });
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<htmlpopup::Popup> outliving;
    auto application = std::make_unique<QApplication>(argc, argv);
    for (const char* text : {"First <a href=\"1\">toast</a>", "Second toast"}) {
        auto* toast = new htmlpopup::Popup(application.get());
        toast->setText(text);
        CountWindowDeletion(*toast);
        toast->showToast();
    }
    outliving = std::make_unique<htmlpopup::Popup>();
    outliving->setText("Deleted after the application");
    CountWindowDeletion(*outliving);
    outliving->showAt(QPoint(20, 20));
    // Ends while the toasts slide (they take 250 ms).
    QTimer::singleShot(50, application.get(), &QCoreApplication::quit);
    application->exec();

    application.reset();
    outliving.reset();
    std::printf("%d of 3 windows deleted\n", deletedWindows);
    return deletedWindows == 3 ? 0 : 1;
}
