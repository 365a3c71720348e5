/*
 * Turns the text of a colour value into a TColor. ColorValue chooses by the first character: "#"
 * leads to the hexadecimal reader, which adds up three byte pairs, and anything else is put in
 * lower case and searched for in two name tables. Neither way reports an error, so a caller cannot
 * tell an unknown name from black.
 */
#include "ColorValues.h"

#include "TextHelpers.h"

namespace htmlpopup {

namespace {

struct NamedColor {
    const char* Name;
    TColor Value;
};

// Plain colours are tried before the system colours; "clblack" (0) falls through
// to the second table and comes back as 0 all the same.
constexpr NamedColor kPlainColors[] = {
    {"clred", clRed},   {"clblack", clBlack},   {"clblue", clBlue},       {"clgreen", clGreen},
    {"claqua", clAqua}, {"clyellow", clYellow}, {"clfuchsia", clFuchsia}, {"clwhite", clWhite},
    {"cllime", clLime}, {"clsilver", clSilver}, {"clgray", clGray},       {"clolive", clOlive},
    {"clnavy", clNavy}, {"clpurple", clPurple}, {"clteal", clTeal},       {"clmaroon", clMaroon},
};

constexpr NamedColor kSystemColors[] = {
    {"clbackground", clBackground},
    {"clactivecaption", clActiveCaption},
    {"clinactivecaption", clInactiveCaption},
    {"clmenu", clMenu},
    {"clwindow", clWindow},
    {"clwindowframe", clWindowFrame},
    {"clmenutext", clMenuText},
    {"clwindowtext", clWindowText},
    {"clcaptiontext", clCaptionText},
    {"clactiveborder", clActiveBorder},
    {"clinactiveborder", clInactiveBorder},
    {"clappworkspace", clAppWorkSpace},
    {"clhighlight", clHighlight},
    {"clhighlighttext", clHighlightText},
    {"clbtnface", clBtnFace},
    {"clbtnshadow", clBtnShadow},
    {"clgraytext", clGrayText},
    {"clbtntext", clBtnText},
    {"clinactivecaptiontext", clInactiveCaptionText},
    {"clbtnhighlight", clBtnHighlight},
    {"cl3ddkshadow", cl3DDkShadow},
    {"cl3dlight", cl3DLight},
    {"clinfotext", clInfoText},
    {"clinfobk", clInfoBk},
};

template <size_t N>
TColor Lookup(const NamedColor (&table)[N], const std::string& name) {
    for (const NamedColor& entry : table)
        if (name == entry.Name) return entry.Value;
    return 0;
}

int HexDigit(unsigned char c) {
    // Only digits and capitals give their usual value: "A" is 65 - 55 = 10, while "a" is 97 - 55 =
    // 42.
    return c >= 'A' ? c - 55 : c - 48;
}

}  // namespace

TColor ColorByName(const std::string& name) {
    const TColor plain = Lookup(kPlainColors, name);
    if (plain != 0) return plain;
    return Lookup(kSystemColors, name);
}

TColor ColorValue(const std::string& value) {
    if (!value.empty() && value[0] == '#') return HexColor(value);
    return ColorByName(LowerCase(value));
}

int HexByte(const std::string& text) {
    if (text.size() < 2) return 0;
    return HexDigit(static_cast<unsigned char>(text[0])) * 16 +
           HexDigit(static_cast<unsigned char>(text[1]));
}

TColor HexColor(const std::string& text) {
    const auto pair = [&text](size_t start) {
        // The start is checked because substr throws beyond the end; a lone last digit reaches
        // HexByte as one character and counts 0.
        return start < text.size() ? HexByte(text.substr(start, 2)) : 0;
    };
    // Red lands in the lowest byte: "#FF8000" gives 255 + 128 * 256 + 0 = 33023, which is
    // 0x000080FF.
    const int value = pair(1) + pair(3) * 256 + pair(5) * 65536;
    return static_cast<TColor>(value);
}

}  // namespace htmlpopup
