/*
 * Makes the desktop's icon folders known to Qt and settles on a theme that has both a folder icon
 * and a plain-text icon, at most once per process. Callers go through IconThemeReady, which runs
 * ChooseIconTheme behind a once flag.
 */
#include "IconTheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>
#include <mutex>

namespace htmlpopup {

namespace {

bool ThemeHasBasicIcons() {
    return QIcon::hasThemeIcon("folder") && QIcon::hasThemeIcon("text-x-generic");
}

void ChooseIconTheme() {
    QStringList paths = QIcon::themeSearchPaths();
    QStringList found = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                  QStandardPaths::LocateDirectory);
    found.prepend(QDir::homePath() + "/.icons");
    for (const QString& path : found)
        if (QDir(path).exists() && !paths.contains(path)) paths.append(path);
    QIcon::setThemeSearchPaths(paths);
    if (ThemeHasBasicIcons()) return;
    const QString previous = QIcon::themeName();
    for (const char* theme : {"Adwaita", "breeze", "gnome", "Tango", "hicolor"}) {
        QIcon::setThemeName(theme);
        if (ThemeHasBasicIcons()) return;
    }
    // No candidate passed, so the trial settings are undone.
    QIcon::setThemeName(previous);
}

}  // namespace

bool IconThemeReady() {
    // This test comes before the once flag so that an early call does not use up the single
    // choice.
    if (QGuiApplication::instance() == nullptr) return false;
    static std::once_flag chosen;
    std::call_once(chosen, ChooseIconTheme);
    return true;
}

}  // namespace htmlpopup
