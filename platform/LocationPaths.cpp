/*
 * Finds the names on disk that a path means when its letter case differs from theirs. The path is
 * resolved from the left, each component looked up in the folder the earlier ones led to, with
 * ASCII letters alone compared without case.
 */
#include "LocationPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace htmlpopup {

namespace {

QString UpperAscii(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return upper;
}

// The name of the entry of `folder` that `component` stands for.
QString MatchComponent(const QString& folder, const QString& component) {
    const QDir dir(folder);
    // The name as written wins, so a sibling that differs in case is not picked over it.
    if (QFileInfo::exists(dir.filePath(component))) return component;
    QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorted, so the choice does not hang on the listing order: for "a.png", "A.png" is taken
    // before "a.PNG".
    std::sort(entries.begin(), entries.end());
    const QString wanted = UpperAscii(component);
    for (const QString& entry : entries)
        if (UpperAscii(entry) == wanted) return entry;
    return {};
}

}  // namespace

std::string UpperCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

QString ResolvePathIgnoringCase(const QString& path) {
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    // Empty parts go, so "/img//a.png" comes out with single slashes.
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList resolved;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString folder = root + resolved.join(QLatin1Char('/'));
        const QString match =
            MatchComponent(folder.isEmpty() ? QStringLiteral(".") : folder, components[i]);
        if (match.isEmpty()) {
            // Nothing matches: the rest as written, for the open to fail on.
            resolved += components.mid(i);
            break;
        }
        resolved += match;
    }
    return root + resolved.join(QLatin1Char('/'));
}

}  // namespace htmlpopup
