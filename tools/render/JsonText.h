// JSON pieces of the render tool's reports: texts (Windows-1252 or UTF-8, written
// as UTF-8 with the characters JSON needs escaped), rectangles, points and colours.
#pragma once

#include <string>

#include "TextEncoding.h"
#include "Types.h"

namespace htmlpopup {

// A quoted JSON string of a text in `encoding`. UTF-8 is kept as it is, but for
// invalid bytes, which become U+FFFD so that the JSON stays valid.
std::string JsonString(const std::string& text, TextEncoding encoding = TextEncoding::Windows1252);

// [l,t,r,b]
std::string JsonRect(const TRect& rect);

// [x,y]
std::string JsonPoint(int x, int y);

// The TColor number; null for clNone.
std::string JsonColor(TColor color);

}  // namespace htmlpopup
