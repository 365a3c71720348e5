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
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1String(".."));
}

}  // namespace

QString FindRawDataResource(const QString& name) {
    if (!IsSafeName(name)) return {};
    const QString wanted = UpperAscii(name);
    // Sorted by code units so that the choice among names differing only in case is
    // fixed.
    QStringList entries = QDir(kResourceFolder).entryList(QDir::Files | QDir::Hidden);
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries)
        if (UpperAscii(entry) == wanted) return kResourceFolder + QLatin1Char('/') + entry;
    return {};
}

}  // namespace htmlpopup
