// Colour names of the stored form. A form file writes a colour the platform knows
// by name as an identifier (clWhite, clInfoBk, clBtnFace...) and any other colour
// as an integer (0x00BBGGRR, or 0x80000000 plus an index for a system colour);
// readers take both. Names are matched without regard to letter case, as the
// platform's own lookup does.
#pragma once

#include <optional>
#include <string>

#include "StoredValue.h"
#include "Types.h"

namespace htmlpopup {

// The platform's name of `color` ("clInfoBk"), or nothing when it has none.
std::optional<std::string> ColorToIdent(TColor color);

// The colour a name stands for; nothing for an unknown name.
std::optional<TColor> IdentToColor(const std::string& ident);

// The colour as the stored form writes it: an identifier when it has a name, else
// an integer.
StoredValue ColorToStoredValue(TColor color);

// Reads an identifier or an integer (32 bits, signed or unsigned) as a colour.
// Anything else, an unknown name included, raises Exception naming `property`.
TColor ColorFromStoredValue(const StoredValue& value, const std::string& property);

}  // namespace htmlpopup
