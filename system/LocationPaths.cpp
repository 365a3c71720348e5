/*
 * Walks a path one component at a time, asking FindEntry for each name inside the folder resolved
 * so far. Both public lookups share Resolve and differ only on a miss: one returns the path with
 * its unmatched rest as written, the other returns null.
 */
#include "LocationPaths.h"

#include <QStringList>

#include "FolderEntries.h"

namespace htmlpopup {

std::string UpperCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

namespace {

// Resolves `path` component by component; `complete` says whether every
// component matched an entry.
QString Resolve(const QString& path, bool& complete) {
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty components were skipped, so "/a//b/" becomes "/a/b". A relative path starts with an
    // empty result, for which "." stands in when the first component is searched.
    QString resolved = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    auto append = [&resolved](const QString& name) {
        if (!resolved.isEmpty() && !resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += name;
    };
    complete = true;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString match =
            FindEntry(resolved.isEmpty() ? QStringLiteral(".") : resolved, components[i]);
        if (match.isEmpty()) {
            // Nothing matches: the rest as written.
            complete = false;
            // Continues with the same i, so the component that failed is appended too.
            for (; i < components.size(); ++i) append(components[i]);
            break;
        }
        append(match);
    }
    return resolved;
}

}  // namespace

QString ResolvePathIgnoringCase(const QString& path) {
    bool complete = false;
    return Resolve(path, complete);
}

std::optional<QString> FindPathIgnoringCase(const QString& path) {
    bool complete = false;
    QString resolved = Resolve(path, complete);
    if (!complete) return std::nullopt;
    return resolved;
}

}  // namespace htmlpopup
