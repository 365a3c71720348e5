// Plain text as the popup's markup: escaped(plain) gives a text that shows
// `plain` exactly as it is, whatever it holds ("&" and what follows it, "<", ">",
// quotes, tabs, runs of spaces, line breaks as line breaks), for texts and link
// targets that come from data:
//
//     popup->setText(QStringLiteral("<a href=\"%1\">%2</a>")
//                        .arg(htmlpopup::escaped(target), htmlpopup::escaped(label)));
//
// A link made that way reports `target` exactly in linkActivated.
#pragma once

#include <QString>

#include "Export.h"

namespace htmlpopup {

HTMLPOPUP_EXPORT QString escaped(const QString& plain);

}  // namespace htmlpopup
