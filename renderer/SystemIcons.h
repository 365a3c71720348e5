// File-type icons for the markup's "SSYS:" and "LSYS:" image sources, taken from a
// FileIconSource (the desktop's icon theme in the application, a fake in tests),
// and the folder test that icon lookup by path relies on.
#pragma once

#include <string>

#include "Canvas.h"
#include "MarkupSources.h"
#include "Types.h"

namespace htmlpopup {

// True when path names an existing folder (a symbolic link to one counts).
bool FolderExists(const std::string& path);

// The icon size of the small or large icons of `icons`, drawing the icon that
// `Name` selects when `Draw` is set: at (X, Y) at its own size with its alpha, or,
// with `Stretch`, opaque into (X, Y) plus the icon size times `Factor`. Without an
// icon source the size is 0 x 0 and nothing is drawn; an index the source has no
// icon for draws nothing but still gives the size.
TSize SystemIconDraw(Canvas& canvas, int X, int Y, const std::string& Name, bool Large, bool Draw,
                     bool Stretch, double Factor, const FileIconSource* icons);

}  // namespace htmlpopup
