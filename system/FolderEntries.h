// Finding the entry of a folder that a name stands for when names are written in
// any letter case, as ResolvePathIgnoringCase needs for every component of a
// path. Markup can name thousands of files in the same few folders (60,000
// missing pictures are one text), so a folder's names are read once and kept
// while the folder is unchanged: a later search looks at the folder's status
// (its identity, modification and change times) and reads the folder again when
// that differs.
//
// File times move in steps (a few milliseconds, or one or two seconds on file
// systems that keep whole seconds), so a folder changed twice within one step
// keeps its times; names read in between would then hide the second change.
// Names are therefore kept only for a folder whose last change lies more than a
// step back when they are read (100 ms with sub-second times, else 2 s), as
// version control tools do with their index. A folder changed more recently, or
// one that cannot be listed, is asked afresh on every search.
#pragma once

#include <QString>

namespace htmlpopup {

// The name of the entry of `folder` that `name` stands for: `name` itself when
// it exists as written; otherwise the first entry, in sorted order (QString
// order), that equals it when ASCII letters a-z are upper-cased on both sides.
// Empty when there is none.
QString FindEntry(const QString& folder, const QString& name);

}  // namespace htmlpopup
