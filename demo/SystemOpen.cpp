#include "SystemOpen.h"

#include <QDesktopServices>
#include <QUrl>

#include "Windows1252Strings.h"

namespace htmlpopup {

void OpenWithSystem(const std::string& target) {
    // A target with a scheme is a URL; a plain word ("Close") stays a relative
    // reference, handed over as it is.
    const QUrl url(Windows1252ToUnicode(target));
    (void)QDesktopServices::openUrl(url);
}

}  // namespace htmlpopup
