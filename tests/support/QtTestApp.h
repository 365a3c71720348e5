// The one Qt application object the platform tests share. Tests that draw, load
// icons or read the palette call EnsureQtApplication() first (in their fixture's
// SetUp or at the top of the test); it makes a QGuiApplication on first use unless
// some application object exists already. The object lives until the process
// ends and is never destroyed, so no test outlives it.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace htmlpopup {

inline void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

}  // namespace htmlpopup
