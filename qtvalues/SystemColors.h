// The user's system colours. A TColor of 0x80000000 plus an index names one of
// them (clInfoBk, clHighlight, clBtnFace...); on this desktop they come from the
// application palette, so the popup and the markup follow the user's theme.
#pragma once

#include <QColor>

#include "Types.h"

namespace htmlpopup {

// The red/green/blue value (0x00BBGGRR) of a colour: a system colour is looked up
// in the application palette, an unknown system index gives black, and every
// other value, clNone included, comes back unchanged.
TColor ColorToRGB(TColor color);

// The colour to paint with. clNone gives a fully transparent colour, so that
// painting "no colour" leaves the pixels alone.
QColor ToQColor(TColor color);

// The TColor (0x00BBGGRR) of an opaque Qt colour.
TColor FromQColor(const QColor& color);

}  // namespace htmlpopup
