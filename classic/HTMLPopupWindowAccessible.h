// What a screen reader learns of a classic popup window: the accessible tree of
// a window that shows a laid-out text (TextWindowAccessible), as the Qt popup's
// window has it: a notification named with the text as shown, whose Text
// interface reads that text, with one child per anchor, a link whose press
// action raises OnAnchorClick as a click on it does. The window never takes the
// keyboard focus, so neither do its links; the one its owner frames
// (FocusAnchor) is reported focused. The window's interface is made by a factory
// that Qt's accessibility asks for every object; it answers for
// THTMLPopupWindow objects only.
#pragma once

namespace htmlpopup {

// Installs the factory, once per process.
void InstallClassicAccessibility();

}  // namespace htmlpopup
