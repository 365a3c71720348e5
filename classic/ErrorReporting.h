// Failures inside event handling. A failure that leaves one of the popup window's
// event handlers (a picture that cannot be decoded while the window paints, tracks
// the mouse or handles a click, or an exception from an anchor-click handler) must
// not end the program: Qt would terminate it if the exception crossed its event
// dispatch. The handlers therefore catch it with RunGuarded, which hands the
// message to ReportEventFailure; the rest of the handler does not run and the
// program goes on.
//
// ReportEventFailure always writes a warning on standard error, then passes the
// message to the reporter the program installed (the demo shows a message box).
// While a reporter runs, further failures (a paint that fails again under an open
// message box) are written on standard error only, so that they do not pile up.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "Export.h"

namespace htmlpopup {

// Receives the message of a failure (Windows-1252 text, as our exceptions carry it).
using TFailureReporter = std::function<void(const std::string& message)>;

// Installs the program's reporter; an empty one leaves standard error alone.
// Returns the reporter it replaces.
HTMLPOPUP_EXPORT TFailureReporter SetFailureReporter(TFailureReporter reporter);

// A reporter that shows the message in a warning message box over the active window.
HTMLPOPUP_EXPORT TFailureReporter MessageBoxFailureReporter();

// Reports a failure that an event handler caught. Never throws.
HTMLPOPUP_EXPORT void ReportEventFailure(const std::string& message) noexcept;

// Runs `action`; a failure that escapes it is reported and swallowed. True when the
// action ran to its end.
template <class Action>
bool RunGuarded(Action&& action) noexcept {
    try {
        action();
        return true;
    } catch (const std::exception& failure) {
        ReportEventFailure(failure.what());
    } catch (...) {
        ReportEventFailure("Unknown exception");
    }
    return false;
}

}  // namespace htmlpopup
