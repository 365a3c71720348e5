// JSON pieces of the render tool's reports: texts (Windows-1252, written as UTF-8
// with the characters JSON needs escaped), rectangles, points and colours.
#pragma once

#include <string>

#include "Types.h"

namespace htmlpopup {

// A quoted JSON string of a Windows-1252 text.
std::string JsonString(const std::string& windows1252);

// [l,t,r,b]
std::string JsonRect(const TRect& rect);

// [x,y]
std::string JsonPoint(int x, int y);

// The TColor number; null for clNone.
std::string JsonColor(TColor color);

}  // namespace htmlpopup
