// What a link does for a user, as a screen reader says it after the link's name:
// the place it opens, its target shortened to the host and path
// ("example.com/why" for "https://example.com/why?a=1#top"; the path alone for a
// local file, the address for mail), or nothing for a target that names no place
// (a command of the program, such as "undo").
#pragma once

#include <QString>

namespace htmlpopup {

QString LinkDescription(const QString& target);

}  // namespace htmlpopup
