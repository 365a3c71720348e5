/*
 * Translates between TColor values and QColor, resolving system colours through a table of palette
 * groups and roles. ToQColor passes its colour through ColorToRGB, which looks up the table entry
 * and packs the palette's answer with FromQColor. No resolved colour is kept, so each lookup reads
 * the application palette as it is at that moment.
 */
#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace htmlpopup {

namespace {

// Both parts are needed to pick a colour: clWindowText and clInactiveCaptionText share the
// WindowText role and differ only in the group.
struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexed like the system colours (clScrollBar = 0 ... clInfoBk = 24), then the
// five later ones: 25 unused, clHotLight, the two caption gradients, clMenuHighlight
// and clMenuBar.
constexpr std::array<PaletteEntry, 31> kSystemColorRoles = {{
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Dark},             // clBackground (the desktop)
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Mid},            // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::WindowText},       // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Window},           // clActiveBorder
    {QPalette::Inactive, QPalette::Window},         // clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Inactive, QPalette::WindowText},     // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
    {QPalette::Active, QPalette::Button},           // 25, unused by the platform
    {QPalette::Active, QPalette::Link},             // clHotLight
    {QPalette::Active, QPalette::Highlight},        // clGradientActiveCaption
    {QPalette::Inactive, QPalette::Mid},            // clGradientInactiveCaption
    {QPalette::Active, QPalette::Highlight},        // clMenuHighlight
    {QPalette::Active, QPalette::Window},           // clMenuBar
}};

}  // namespace

// Red goes into the lowest byte, the reverse of QRgb's order: red 0x12, green 0x34 and blue 0x56
// give 0x00563412. Alpha is dropped.
TColor FromQColor(const QColor& color) {
    const QRgb rgb = color.rgb();
    return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 |
           static_cast<TColor>(qBlue(rgb)) << 16;
}

TColor ColorToRGB(TColor color) {
    if (!IsSystemColor(color)) return color;
    // The mask removes the system colour marker and leaves the index: 0x80000018 becomes 24, the
    // tooltip base entry.
    const TColor index = color & 0x00FFFFFFu;
    // The table ends at index 30, so 0x8000001F, index 31, is the first to give black instead of
    // reading past the end.
    if (index >= kSystemColorRoles.size()) return clBlack;
    const PaletteEntry& entry = kSystemColorRoles[index];
    return FromQColor(QGuiApplication::palette().color(entry.group, entry.role));
}

QColor ToQColor(TColor color) {
    // Tested before the lookup, since ColorToRGB hands clNone back unchanged and the byte masks
    // below would make an opaque colour of it.
    if (color == clNone) return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(color);
    // Unpacks from the low byte up: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored.
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

}  // namespace htmlpopup
