#include "Application.h"

#include "ErrorReporting.h"
#include "PlatformSelection.h"

namespace htmlpopup {

TApplication::TApplication(int& argc, char** argv) {
    SelectPlatformForPopups(argc, argv);
    qt_ = std::make_unique<QApplication>(argc, argv);
    // The main form's closing ends the run, whatever other windows show.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
    // Newest first; each form takes its components and popup windows with it.
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
    SetFailureReporter(nullptr);
}

void TApplication::Initialize() {
    SetFailureReporter(MessageBoxFailureReporter());
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (!mainForm_) {
        mainForm_ = form.get();
        mainForm_->AfterClose = [] { QCoreApplication::quit(); };
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    if (!mainForm_) return 0;
    mainForm_->show();
    return QApplication::exec();
}

}  // namespace htmlpopup
