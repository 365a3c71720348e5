// Plain value types shared by the renderer and everything that drives it:
// colours, rectangles, sizes and font attributes. No toolkit types here, so the
// layout code can run against any canvas.
#pragma once

#include <cstdint>
#include <string>

#include "ClampedMath.h"
#include "Export.h"

namespace htmlpopup {

// 0x00BBGGRR for a red/green/blue colour; 0x80000000 + index for one of the user's
// system colours (turned into RGB when drawn); clNone for no colour.
using TColor = std::uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clScrollBar = clSystemColor + 0;
constexpr TColor clBackground = clSystemColor + 1;
constexpr TColor clActiveCaption = clSystemColor + 2;
constexpr TColor clInactiveCaption = clSystemColor + 3;
constexpr TColor clMenu = clSystemColor + 4;
constexpr TColor clWindow = clSystemColor + 5;
constexpr TColor clWindowFrame = clSystemColor + 6;
constexpr TColor clMenuText = clSystemColor + 7;
constexpr TColor clWindowText = clSystemColor + 8;
constexpr TColor clCaptionText = clSystemColor + 9;
constexpr TColor clActiveBorder = clSystemColor + 10;
constexpr TColor clInactiveBorder = clSystemColor + 11;
constexpr TColor clAppWorkSpace = clSystemColor + 12;
constexpr TColor clHighlight = clSystemColor + 13;
constexpr TColor clHighlightText = clSystemColor + 14;
constexpr TColor clBtnFace = clSystemColor + 15;
constexpr TColor clBtnShadow = clSystemColor + 16;
constexpr TColor clGrayText = clSystemColor + 17;
constexpr TColor clBtnText = clSystemColor + 18;
constexpr TColor clInactiveCaptionText = clSystemColor + 19;
constexpr TColor clBtnHighlight = clSystemColor + 20;
constexpr TColor cl3DDkShadow = clSystemColor + 21;
constexpr TColor cl3DLight = clSystemColor + 22;
constexpr TColor clInfoText = clSystemColor + 23;
constexpr TColor clInfoBk = clSystemColor + 24;

constexpr bool IsSystemColor(TColor color) {
    return (color & 0xFF000000u) == clSystemColor;
}

// Left, Top, Right, Bottom; Right and Bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    // Stop at the ends of int for rectangles wider or higher than int can count.
    int Width() const { return ClampSub(Right, Left); }
    int Height() const { return ClampSub(Bottom, Top); }
    bool operator==(const TRect& other) const {
        return Left == other.Left && Top == other.Top && Right == other.Right &&
               Bottom == other.Bottom;
    }
    bool operator!=(const TRect& other) const { return !(*this == other); }

    // The part both rectangles cover; empty (Right <= Left or Bottom <= Top) when
    // they do not meet.
    TRect Intersected(const TRect& other) const {
        return TRect{Left > other.Left ? Left : other.Left, Top > other.Top ? Top : other.Top,
                     Right < other.Right ? Right : other.Right,
                     Bottom < other.Bottom ? Bottom : other.Bottom};
    }
};

struct TSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TSize& other) const {
        return Width == other.Width && Height == other.Height;
    }
};

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFontStyles& other) const {
        return Bold == other.Bold && Italic == other.Italic && Underline == other.Underline &&
               StrikeOut == other.StrikeOut;
    }
    bool operator!=(const TFontStyles& other) const { return !(*this == other); }
};

// A font's attributes. Size is in points; the canvas turns it into pixels with its
// own pixels per inch. The defaults are those of a new platform font.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;
    TFontStyles Style;
    TColor Color = clWindowText;

    bool operator==(const TFont& other) const {
        return Name == other.Name && Size == other.Size && Style == other.Style &&
               Color == other.Color;
    }
    bool operator!=(const TFont& other) const { return !(*this == other); }
};

// Windows' MulDiv: a * b / c with a 64-bit intermediate, rounded half away from zero;
// -1 when c is 0 or the result does not fit in int.
HTMLPOPUP_EXPORT int MulDiv(int a, int b, int c);

// MulDiv for sizes that must stay sizes: a result past the ends of int stops there
// instead of becoming -1 (c = 0 still gives -1).
HTMLPOPUP_EXPORT int ClampMulDiv(int a, int b, int c);

// Rounds to the nearest integer, a half going to the even neighbour. Values past
// the ends of int stop there; not-a-number gives 0.
HTMLPOPUP_EXPORT int RoundHalfEven(double value);

}  // namespace htmlpopup
