/*
 * Ties each canvas font switch to the caller's flag, so a second restore in a row does nothing.
 */
#include "TurnedFont.h"

namespace htmlpopup {

void SelectTurnedFont(Canvas& canvas, int angleDegrees, bool& turnedFontInUse) {
    canvas.SelectTurnedFont(angleDegrees);
    turnedFontInUse = true;
}

void RestoreDeviceFont(Canvas& canvas, bool& turnedFontInUse) {
    if (!turnedFontInUse) return;
    canvas.RestoreDeviceFont();
    turnedFontInUse = false;
}

}  // namespace htmlpopup
