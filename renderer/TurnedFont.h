// Turned text: the angle tag draws the following runs in a copy of the current font
// turned counter-clockwise, and its closing tag goes back to the font the device used
// before. The canvas does the turning; the flag kept by the caller says whether a
// turned font is in use, so a closing tag without an opening one does nothing.
#pragma once

#include "Canvas.h"

namespace htmlpopup {

// Selects the current font turned by angleDegrees; turnedFontInUse becomes true.
void SelectTurnedFont(Canvas& canvas, int angleDegrees, bool& turnedFontInUse);

// Goes back to the device font in use before the turned one; nothing when no turned
// font is in use.
void RestoreDeviceFont(Canvas& canvas, bool& turnedFontInUse);

}  // namespace htmlpopup
