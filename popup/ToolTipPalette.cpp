/*
 * Holds the last seen copy of both palettes and answers with the one whose change was noticed
 * last. The first call takes both as the baseline and returns the tool-tip one.
 */
#include "ToolTipPalette.h"

#include <QApplication>
#include <QToolTip>

namespace htmlpopup {

namespace {

// The roles a popup takes from a palette.
bool SameRoles(const QPalette& a, const QPalette& b) {
    // A change in other roles goes unnoticed, and the stored copy stays as it was.
    for (QPalette::ColorRole role : {QPalette::ToolTipBase, QPalette::ToolTipText, QPalette::Link})
        if (a.color(role) != b.color(role)) return false;
    return true;
}

}  // namespace

QPalette ToolTipPalette() {
    static QPalette toolTip = QToolTip::palette();
    static QPalette application = QApplication::palette();
    static bool applicationLast = false;
    if (!SameRoles(QToolTip::palette(), toolTip)) {
        toolTip = QToolTip::palette();
        applicationLast = false;
    } else if (!SameRoles(QApplication::palette(), application)) {
        application = QApplication::palette();
        applicationLast = true;
    }
    return applicationLast ? application : toolTip;
}

}  // namespace htmlpopup
