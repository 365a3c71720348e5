// The desktop's icon theme, as the popups draw theme icons (file-type icons, and
// the "icon:NAME" images of the Qt popup): the system's icon folders are added to
// Qt's search path and, when the current theme lacks the basic icons (a program
// started outside a desktop has none), the first installed theme that has them
// is chosen, once.
#pragma once

namespace htmlpopup {

// Whether theme icons can be drawn now: false before the application object
// exists. The theme is chosen on the first call that has one.
bool IconThemeReady();

}  // namespace htmlpopup
