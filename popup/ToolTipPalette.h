// The palette a popup's colours follow until they are set: the application's
// tool-tip palette (QToolTip::palette). Qt keeps that apart from the
// application's palette, which a program that switches to a dark theme sets as a
// whole (QApplication::setPalette) without touching the tool-tip one; so the
// palette that changed last is followed, the tool-tip one from the start. Qt
// tells no one of a new tool-tip palette: both are compared with what was seen
// whenever the colours are asked for.
#pragma once

#include <QPalette>

namespace htmlpopup {

QPalette ToolTipPalette();

}  // namespace htmlpopup
