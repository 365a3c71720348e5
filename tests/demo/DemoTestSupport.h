// What the demo's unit tests share: the widget application they run in
// (offscreen), the program's registered classes, and a recorder of what the
// program asks the desktop to open (Qt's URL handlers stand in for the desktop,
// so nothing is really opened).
#pragma once

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <string>
#include <vector>

#include "ComponentClasses.h"
#include "DemoClasses.h"

namespace htmlpopup {

inline void EnsureDemoApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "demo_tests";
        static char* argv[] = {name, nullptr};
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
    }
    RegisterDemoClasses(ComponentClasses());
}

// Takes over opening for web addresses and for targets without a scheme while it
// lives, and keeps what it was given.
class OpenRecorder : public QObject {
    Q_OBJECT

public:
    OpenRecorder() {
        for (const char* scheme : {"https", "http", ""})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~OpenRecorder() override {
        for (const char* scheme : {"https", "http", ""})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    std::vector<std::string> Opened;

public slots:
    void Open(const QUrl& url) { Opened.push_back(url.toString().toStdString()); }
};

}  // namespace htmlpopup
