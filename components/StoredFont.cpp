/*
 * Writes a TFont as stored properties and reads them back one at a time. The stored form holds a
 * pixel height at a fixed 96 pixels per inch, while TFont holds points, so the size is converted
 * each way. Charset and pitch have no place in TFont: they are checked on reading and then
 * dropped. A value of the wrong kind or range raises Exception, and an unknown property name only
 * returns false.
 */
#include "StoredFont.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ColorIdents.h"
#include "Exception.h"

namespace htmlpopup {

namespace {

constexpr int kDesignPixelsPerInch = 96;
// Larger heights are no font anyone means; they would overflow the conversions.
constexpr std::int64_t kMaxHeight = 100000;

struct CharsetIdent {
    int Value;
    const char* Name;
};

constexpr std::array<CharsetIdent, 19> kCharsets = {{
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
}};

// Takes the name without its "Font." prefix. Being noreturn, it lets callers use it as the failing
// branch with nothing after it.
[[noreturn]] void Invalid(const std::string& name) {
    throw Exception("Invalid property value for Font." + name);
}

// Any integer from 0 to 255 passes, listed in the table or not. Identifiers must match a listed
// name exactly, letter case included, unlike colour names.
bool IsCharset(const StoredValue& value) {
    if (value.ValueKind == StoredValue::Kind::Integer)
        return value.Integer >= 0 && value.Integer <= 255;
    if (value.ValueKind != StoredValue::Kind::Identifier) return false;
    for (const CharsetIdent& charset : kCharsets)
        if (value.Text == charset.Name) return true;
    return false;
}

// The names come in a fixed order, so equal styles are written alike; a plain font gives an empty
// set.
StoredValue StyleValue(const TFontStyles& style) {
    std::vector<std::string> names;
    if (style.Bold) names.push_back("fsBold");
    if (style.Italic) names.push_back("fsItalic");
    if (style.Underline) names.push_back("fsUnderline");
    if (style.StrikeOut) names.push_back("fsStrikeOut");
    return StoredValue::MakeSet(std::move(names));
}

TFontStyles StyleFrom(const StoredValue& value) {
    if (value.ValueKind != StoredValue::Kind::Set) Invalid("Style");
    // Starts with every style off: the stored set replaces the old style as a whole, and a name it
    // lacks switches that style off.
    TFontStyles style;
    for (const std::string& name : value.Names) {
        if (name == "fsBold")
            style.Bold = true;
        else if (name == "fsItalic")
            style.Italic = true;
        else if (name == "fsUnderline")
            style.Underline = true;
        else if (name == "fsStrikeOut")
            style.StrikeOut = true;
        else
            throw Exception("Invalid property value for Font.Style: unknown style '" + name + "'");
    }
    return style;
}

// Serves both Height and Size. The bound is tested before the cast to int, so the cast cannot lose
// bits.
int HeightFrom(const StoredValue& value, const std::string& name) {
    if (value.ValueKind != StoredValue::Kind::Integer || value.Integer < -kMaxHeight ||
        value.Integer > kMaxHeight)
        Invalid(name);
    return static_cast<int>(value.Integer);
}

}  // namespace

// Negative because the stored form marks an em height that way: 9 points give 9 * 96 / 72 = 12,
// stored as -12.
int FontHeightFromSize(int points) {
    return -MulDiv(points, kDesignPixelsPerInch, 72);
}

int FontSizeFromHeight(int height) {
    // A positive height is the cell height, a negative one the em height; without
    // the face's leading at hand both are read as the em height.
    return MulDiv(std::abs(height), 72, kDesignPixelsPerInch);
}

void WriteFontProperties(const TFont& font, StoredProperties& out, const std::string& prefix) {
    // A constant, since TFont has no charset to write; a different charset that was read is not
    // written back.
    out.push_back({prefix + "Charset", StoredValue::MakeIdentifier("DEFAULT_CHARSET")});
    out.push_back({prefix + "Color", ColorToStoredValue(font.Color)});
    out.push_back({prefix + "Height", StoredValue::MakeInteger(FontHeightFromSize(font.Size))});
    out.push_back({prefix + "Name", StoredValue::MakeString(font.Name)});
    out.push_back({prefix + "Style", StyleValue(font.Style)});
}

bool ReadFontProperty(TFont& font, const std::string& name, const StoredValue& value) {
    if (name == "Charset") {
        if (!IsCharset(value)) Invalid(name);
    } else if (name == "Color") {
        font.Color = ColorFromStoredValue(value, "Font.Color");
    } else if (name == "Height") {
        // The sign is lost here: -12 and 12 both give 9 points, and writing the font again stores
        // -12.
        font.Size = FontSizeFromHeight(HeightFrom(value, name));
    } else if (name == "Size") {
        // Already in points, so no conversion; a negative size counts as its absolute value.
        font.Size = std::abs(HeightFrom(value, name));
    } else if (name == "Name") {
        if (value.ValueKind != StoredValue::Kind::String) Invalid(name);
        font.Name = value.Text;
    } else if (name == "Style") {
        // StyleFrom finishes before the assignment, so an unknown style name raises with the
        // font's style unchanged.
        font.Style = StyleFrom(value);
    } else if (name == "Pitch") {
        // Only checked: the pitch is neither kept in the font nor written by WriteFontProperties.
        if (value.ValueKind != StoredValue::Kind::Identifier ||
            (value.Text != "fpDefault" && value.Text != "fpVariable" && value.Text != "fpFixed"))
            Invalid(name);
    } else {
        return false;
    }
    return true;
}

}  // namespace htmlpopup
