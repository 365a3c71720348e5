// The markup's two ways of writing a colour: a "#RRGGBB" hexadecimal value and a
// colour name ("clred", "clinfobk"...). Both read loosely: nothing is rejected, a
// name outside the table is black and bad digits give what the arithmetic gives.
#pragma once

#include <string>

#include "Types.h"

namespace htmlpopup {

// The colour of a lower-case name; 0 (black) for a name outside the table.
TColor ColorByName(const std::string& name);

// "#" and six hexadecimal digits (capitals) as 0x00BBGGRR; the "#" is not looked
// at and a pair missing at the end counts 0.
TColor HexColor(const std::string& text);

// A colour value of the font and paragraph tags: "#RRGGBB" when it begins with
// "#", else a name (looked up in lower case).
TColor ColorValue(const std::string& value);

// Two hexadecimal digits, unchecked: "A" and above count from 10, anything else
// from "0"; 0 when there are fewer than two characters.
int HexByte(const std::string& text);

}  // namespace htmlpopup
