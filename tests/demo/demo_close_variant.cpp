// The demo with one line more in its run-time popup: an anchor "Close", which
// differs from the popup's "close" only in the case of a letter and must be opened
// like any other target. Used by the end-to-end test of that case; otherwise the
// program is the demo itself.
#include <cstdio>
#include <exception>

#include "Application.h"
#include "DemoClasses.h"
#include "Unit1.h"

using namespace htmlpopup;

namespace {

class TCloseVariantForm1 : public TForm1 {
public:
    using TForm1::TForm1;

protected:
    void CreateRuntimePopup() override {
        TForm1::CreateRuntimePopup();
        RuntimePopup->Text().push_back("<BR>Spelt otherwise: <a href=\"Close\">Close</a>");
    }
};

}  // namespace

int main(int argc, char** argv) {
    RegisterDemoClasses(ComponentClasses());
    try {
        TApplication Application(argc, argv);
        Application.Initialize();
        TCloseVariantForm1* form = nullptr;
        Application.CreateForm(form);
        return Application.Run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "demo_close_variant: %s\n", failure.what());
        return 1;
    }
}
