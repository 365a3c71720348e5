// The program's application object: it picks the Qt platform and starts Qt,
// creates the forms from their designs, runs the event loop until the main form
// (the first one created) is closed, and destroys the forms, with everything they
// own, before Qt goes. Its steps are the start-up's: Initialize, CreateForm, Run.
#pragma once

#include <QApplication>
#include <memory>
#include <vector>

#include "ComponentClasses.h"
#include "Form.h"

namespace htmlpopup {

class TApplication {
public:
    // Chooses the platform for popups (X11 under Wayland) and starts Qt.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Failures inside event handlers are shown in a message box from now on.
    void Initialize();

    // Creates a form of class T, reads its design with the registered classes and
    // runs its OnCreate; `reference` holds it from its creation on. The first form
    // becomes the main form. A failure (Exception) leaves `reference` empty and
    // passes on; what was created goes with the form.
    template <class T>
    void CreateForm(T*& reference) {
        std::unique_ptr<T> form = std::make_unique<T>(nullptr);
        reference = form.get();
        try {
            form->ReadDesign(ComponentClasses());
            form->DoCreate();
        } catch (...) {
            reference = nullptr;
            throw;
        }
        AddForm(std::move(form));
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles events until it is closed; gives the exit
    // status (0). Without a main form it returns 0 at once.
    int Run();

private:
    void AddForm(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> qt_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

}  // namespace htmlpopup
