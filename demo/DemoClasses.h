// The component classes the demo's form design is made of, registered as the
// program starts: the picture container, the popup, the image list, group boxes,
// buttons and the form class TForm1 itself (its events; the application creates
// the form).
#pragma once

#include <string>

#include "ComponentClasses.h"

namespace htmlpopup {

void RegisterDemoClasses(TComponentClasses& classes);

// The entry of a form class of that name: it holds controls and binds OnCreate.
TComponentClass FormClass(const std::string& name);

}  // namespace htmlpopup
