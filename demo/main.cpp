// The demo program: its main form shows a popup stored with the form's design
// and a popup built at run time (Unit1.h).
#include <cstdio>
#include <exception>

#include "Application.h"
#include "DemoClasses.h"
#include "Unit1.h"

using namespace htmlpopup;

int main(int argc, char** argv) {
    // What the units' initialisation does: make the design's classes known.
    RegisterDemoClasses(ComponentClasses());
    try {
        TApplication Application(argc, argv);
        Application.Initialize();
        Application.CreateForm(Form1);
        return Application.Run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "htmlpopup-demo: %s\n", failure.what());
        return 1;
    }
}
