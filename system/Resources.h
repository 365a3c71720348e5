// Named raw-data resources of the program. They are carried by Qt's resource
// system: the resource named NAME is the file ":/rcdata/NAME", listed in a .qrc
// under the prefix "/rcdata". Names are found whatever their letter case (ASCII
// letters only), as resource names are on the platform the format comes from.
#pragma once

#include <QString>

namespace htmlpopup {

// The resource path (":/rcdata/...") of the resource named `name`: the entry whose
// name equals `name` with ASCII letters upper-cased on both sides, the first in
// sorted order when several do. Empty when there is none, and for an empty name or
// one holding "/" or "..", which could reach resources outside ":/rcdata".
QString FindRawDataResource(const QString& name);

}  // namespace htmlpopup
