/*
 * Translates colours between their numeric value and the form a stored property holds. One table
 * serves both directions: writing looks a colour up by value and falls back to an integer, reading
 * looks a name up or checks an integer's range. Lookups that find nothing return an empty
 * optional, and only the reader of a stored value turns that into an exception.
 */
#include "ColorIdents.h"

#include <array>
#include <cstdint>

#include "Exception.h"

namespace htmlpopup {

namespace {

struct ColorIdent {
    TColor Color;
    const char* Name;
};

// The base for system colours written as an index: clHotLight is this plus 26.
constexpr TColor kSystem = clSystemColor;

// The platform's table, in its own order: the sixteen basic colours, four extra
// ones, the system colours, then "no colour" and "the default colour".
constexpr std::array<ColorIdent, 52> kColorIdents = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {kSystem + 26, "clHotLight"},
    {kSystem + 27, "clGradientActiveCaption"},
    {kSystem + 28, "clGradientInactiveCaption"},
    {kSystem + 29, "clMenuHighlight"},
    {kSystem + 30, "clMenuBar"},
    {clNone, "clNone"},
    {0x20000000, "clDefault"},
}};

// Folds only a to z, by hand, so the result does not depend on the locale; any other byte must
// match exactly.
bool SameTextAscii(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    // Both strings must end together: "clBlu" matches five letters of "clBlue" and still fails
    // here.
    return i == a.size() && b[i] == '\0';
}

}  // namespace

std::optional<std::string> ColorToIdent(TColor color) {
    // The whole value must match, so a colour one step away from a named one has no name and is
    // stored as an integer.
    for (const ColorIdent& entry : kColorIdents)
        if (entry.Color == color) return std::string(entry.Name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const std::string& ident) {
    for (const ColorIdent& entry : kColorIdents)
        if (SameTextAscii(ident, entry.Name)) return entry.Color;
    return std::nullopt;
}

StoredValue ColorToStoredValue(TColor color) {
    if (const auto ident = ColorToIdent(color)) return StoredValue::MakeIdentifier(*ident);
    // Written as the platform does: the 32 bits as a signed integer, so that a
    // system colour reads -2147483624 rather than 2147483672.
    return StoredValue::MakeInteger(static_cast<std::int32_t>(color));
}

// Signed and unsigned spellings of the same 32 bits give one colour: -2147483624 and 2147483672
// both become 0x80000018.
TColor ColorFromStoredValue(const StoredValue& value, const std::string& property) {
    if (value.ValueKind == StoredValue::Kind::Identifier) {
        if (const auto color = IdentToColor(value.Text)) return *color;
        throw Exception("Invalid property value for " + property + ": unknown colour '" +
                        value.Text + "'");
    }
    // The range is tested on the wide integer before the casts, which would otherwise silently
    // drop the upper bits of a larger number.
    if (value.ValueKind == StoredValue::Kind::Integer && value.Integer >= INT32_MIN &&
        value.Integer <= static_cast<std::int64_t>(UINT32_MAX))
        return static_cast<TColor>(static_cast<std::uint32_t>(value.Integer));
    throw Exception("Invalid property value for " + property);
}

}  // namespace htmlpopup
