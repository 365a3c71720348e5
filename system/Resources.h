// The program's Qt resources, as the markup names them. Named raw-data
// resources are the files ":/rcdata/NAME", listed in a .qrc under the prefix
// "/rcdata"; any resource is also named by its path. Names are found whatever
// their letter case (ASCII letters only), as resource names are on the platform
// the format comes from, and as the markup's attributes are read.
#pragma once

#include <QString>

namespace htmlpopup {

// The resource path (":/rcdata/...") of the resource named `name`: the entry whose
// name equals `name` with ASCII letters upper-cased on both sides, the first in
// sorted order when several do. Empty when there is none, and for an empty name or
// one holding "/" or "..", which could reach resources outside ":/rcdata".
QString FindRawDataResource(const QString& name);

// The Qt resource at `path` (":/folder/file"), its folders and name found
// whatever their letter case (ASCII letters), the first in sorted order where
// several match; empty when there is none or the path is no resource path.
QString FindResourceIgnoringCase(const QString& path);

}  // namespace htmlpopup
