/*
 * Writes each reported failure to standard error, then hands it to one program-wide reporter
 * unless a reporter is already running; the reporter and the flag are shared without a lock, so
 * calls belong on one thread.
 */
#include "ErrorReporting.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <utility>

#include "Windows1252Strings.h"

namespace htmlpopup {
namespace {

// Created on the first call, so even another file's static initialiser can install a reporter.
TFailureReporter& InstalledReporter() {
    static TFailureReporter reporter;
    return reporter;
}

bool reporterRunning = false;

void WriteWarning(const std::string& message) {
    const std::string text = Windows1252ToUtf8(message);
    std::fprintf(stderr, "Warning: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace

TFailureReporter SetFailureReporter(TFailureReporter reporter) {
    return std::exchange(InstalledReporter(), std::move(reporter));
}

TFailureReporter MessageBoxFailureReporter() {
    return [](const std::string& message) {
        const QString title = QApplication::applicationDisplayName();
        QMessageBox::warning(QApplication::activeWindow(), title, Windows1252ToUnicode(message));
    };
}

void ReportEventFailure(const std::string& message) noexcept {
    try {
        WriteWarning(message);
        if (reporterRunning || !InstalledReporter()) return;
        // A copy: the reporter may install another one while it runs.
        const TFailureReporter reporter = InstalledReporter();
        reporterRunning = true;
        try {
            reporter(message);
        } catch (...) {
            WriteWarning("the failure reporter failed");
        }
        reporterRunning = false;
    } catch (...) {
        // Without this outer catch, noexcept would end the program if converting the message or
        // copying the reporter threw.
        reporterRunning = false;
    }
}

}  // namespace htmlpopup
