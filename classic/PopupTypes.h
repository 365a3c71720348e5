// Types the popup component and its window share: the direction of the background
// gradient and the event through which a click on an anchor is reported.
#pragma once

#include <functional>
#include <string>

namespace htmlpopup {

class TComponent;

// sdHorizontal: the colour changes from left to right; sdVertical: from top to bottom.
enum TShadeDirection { sdHorizontal, sdVertical };

// Raised with the object that reports the click (the window, or the popup relaying
// it) and the clicked anchor's target exactly as the markup gives it (Windows-1252).
using TAnchorClickEvent = std::function<void(TComponent* Sender, const std::string& Anchor)>;

}  // namespace htmlpopup
