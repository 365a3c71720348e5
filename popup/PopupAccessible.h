// What a screen reader learns of a Popup's window: the accessible tree of a
// window that shows a laid-out text (TextWindowAccessible), a notification named
// with the popup's text as shown, whose Text interface reads that text, with one
// child per link that can be pressed and that has the focus while the keyboard's
// focus frame is on it. The window's interface is made by a factory that Qt's
// accessibility asks for every object; it answers for PopupWindow objects only.
#pragma once

namespace htmlpopup {

class PopupWindow;

// Installs the factory, once per process.
void InstallPopupAccessibility();

// Tells assistive technologies that the window's text changed, and with it its
// name and its links.
void ReportPopupTextChange(PopupWindow& window);

// Tells assistive technologies that the keyboard's focus frame is on link
// `index` of the window (-1: on none).
void ReportLinkFocus(PopupWindow& window, int index);

}  // namespace htmlpopup
