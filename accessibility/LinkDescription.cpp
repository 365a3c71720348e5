/*
 * Parses the target strictly as a URL and joins its host and path, giving an empty string when it
 * has no scheme.
 */
#include "LinkDescription.h"

#include <QUrl>

namespace htmlpopup {

QString LinkDescription(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return QString();
    QString path = url.path(QUrl::FullyDecoded);
    if (url.scheme() == QLatin1String("mailto")) return path;
    if (url.host().isEmpty() && url.scheme() != QLatin1String("file")) return QString();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return url.host(QUrl::FullyDecoded) + path;
}

}  // namespace htmlpopup
