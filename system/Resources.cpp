/*
 * Looks up Qt resources by listing a resource folder and comparing its names with a-z raised on
 * both sides. FindRawDataResource searches the single folder kResourceFolder, while
 * FindResourceIgnoringCase descends from the root with one EntryIgnoringCase call per component.
 * Both return the path in the letter case the entries really have, or an empty string.
 */
#include "Resources.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace htmlpopup {

namespace {

const QString kResourceFolder = QStringLiteral(":/rcdata");

QString UpperAscii(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return upper;
}

bool IsSafeName(const QString& name) {
    // Two dots anywhere refuse the name, so "a..b" is refused here, while FindResourceIgnoringCase
    // refuses only a whole component "..".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1String(".."));
}

// The entry of `folder` named `name` whatever its case; sorted by code units so
// that the choice among names differing only in case is fixed. Empty: none.
QString EntryIgnoringCase(const QString& folder, const QString& name, QDir::Filters filters) {
    const QString wanted = UpperAscii(name);
    QStringList entries = QDir(folder).entryList(filters | QDir::Hidden | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries)
        if (UpperAscii(entry) == wanted) return entry;
    return {};
}

}  // namespace

QString FindRawDataResource(const QString& name) {
    if (!IsSafeName(name)) return {};
    const QString entry = EntryIgnoringCase(kResourceFolder, name, QDir::Files);
    return entry.isEmpty() ? QString() : kResourceFolder + QLatin1Char('/') + entry;
}

QString FindResourceIgnoringCase(const QString& path) {
    if (!path.startsWith(QLatin1String(":/"))) return {};
    const QStringList parts = path.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QLatin1String(".."))) return {};
    QString found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The last component must be a file and those before it folders: for ":/IMG/a.PNG", "IMG"
        // is sought among the folders of ":/", then "a.PNG" among the files of the folder found.
        const QDir::Filters kind = i + 1 == parts.size() ? QDir::Files : QDir::Dirs;
        const QString entry = EntryIgnoringCase(QLatin1String(":/") + found, parts[i], kind);
        if (entry.isEmpty()) return {};
        found += (found.isEmpty() ? QString() : QStringLiteral("/")) + entry;
    }
    return QLatin1String(":/") + found;
}

}  // namespace htmlpopup
