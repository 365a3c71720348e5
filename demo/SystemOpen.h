// Opening a clicked anchor's target the way the desktop opens it: a web address
// in the browser, a document in its program. The target goes as it stands to the
// desktop's default handler (Qt's QDesktopServices, which on a Linux desktop runs
// xdg-open directly, without a shell), so nothing in it is interpreted here. The
// result is not examined: a target that cannot be opened does nothing.
#pragma once

#include <string>

namespace htmlpopup {

// `target`: Windows-1252 text, as the markup gives it.
void OpenWithSystem(const std::string& target);

}  // namespace htmlpopup
