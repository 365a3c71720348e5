#include "Escaped.h"

namespace htmlpopup {

// "&" becomes a numeric reference, which the markup reads once and which no
// letters after it can turn into another reference. Line ends stay as they
// are: between tags each breaks the line, inside an attribute value it is
// itself.
QString escaped(const QString& plain) {
    QString markup;
    markup.reserve(plain.size() + plain.size() / 8);
    for (const QChar c : plain) {
        switch (c.unicode()) {
            case '&':
                markup += QLatin1String("&#38;");
                break;
            case '<':
                markup += QLatin1String("&lt;");
                break;
            case '>':
                markup += QLatin1String("&gt;");
                break;
            case '"':
                markup += QLatin1String("&quot;");
                break;
            default:
                markup += c;
        }
    }
    return markup;
}

}  // namespace htmlpopup
