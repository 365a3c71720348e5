// A font's stored form, as form files hold it: "Font.Charset", "Font.Color",
// "Font.Height", "Font.Name" and "Font.Style", in that order. The height is in
// pixels at 96 pixels per inch and negative, as the platform writes the em height
// (-11 is 8 points); the style is a set of fsBold, fsItalic, fsUnderline and
// fsStrikeOut. TFont keeps no character set (our text is Windows-1252 and the
// "Symbol" face is told by its name): a stored one is checked and dropped, and
// DEFAULT_CHARSET is written. Readers also take "Size" in points and "Pitch",
// which form files may hold.
#pragma once

#include <string>

#include "StoredValue.h"
#include "Types.h"

namespace htmlpopup {

// Appends the font's properties, each name after `prefix` (e.g. "Font.").
void WriteFontProperties(const TFont& font, StoredProperties& out, const std::string& prefix);

// Applies one property, `name` without the prefix ("Height"). False for a name the
// font does not have; a value of the wrong kind raises Exception.
bool ReadFontProperty(TFont& font, const std::string& name, const StoredValue& value);

// The stored height of a size in points (at 96 pixels per inch), and back.
int FontHeightFromSize(int points);
int FontSizeFromHeight(int height);

}  // namespace htmlpopup
