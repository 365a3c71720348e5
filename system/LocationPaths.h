// From a path in the markup to something Qt can open. Image sources are
// Windows-1252 bytes, upper-cased by the time they arrive ("FILE://" locations,
// "SSYS:"/"LSYS:" file names); they must still find files on a file system that
// tells letter case apart.
// (Windows1252ToUnicode in Windows1252.h turns the bytes into text first.)
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace htmlpopup {

// A copy with the ASCII letters a-z raised; other bytes stay.
std::string UpperCaseAscii(std::string text);

// Finds the file that `path` names, one component at a time from the root (or the
// current folder for a relative path): a component that exists as written is
// taken; otherwise the first entry, in sorted order, whose name matches it when
// ASCII letters are upper-cased on both sides. When a component matches nothing,
// the rest is kept as written (and opening it will fail). Only "/" separates.
QString ResolvePathIgnoringCase(const QString& path);
// The same, or null when a component matches nothing: then there is no file to
// open (and no need to try).
std::optional<QString> FindPathIgnoringCase(const QString& path);

}  // namespace htmlpopup
