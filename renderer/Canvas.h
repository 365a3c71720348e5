// The drawing surface the renderer works on. Everything the layout measures and
// draws goes through this interface: the Qt canvas paints real pixels, the
// fixed-metrics canvas gives deterministic sizes and records what was drawn.
//
// The state model follows the platform canvas the markup format was made for: a
// current font, a brush (a colour, solid or clear), a pen (colour and width) and a
// current position for MoveTo/LineTo. Text runs are drawn single-line with the
// text flags below; a solid brush fills a run's background, a clear one leaves it.
#pragma once

#include <climits>
#include <string>

#include "Bitmap.h"
#include "TextEncoding.h"
#include "Types.h"

namespace htmlpopup {

// Text flags of run drawing and measuring (the values of the platform's DrawTextEx).
namespace TextFlag {
constexpr unsigned Bottom = 0x8;             // text cell's bottom on the rectangle's bottom
constexpr unsigned SingleLine = 0x20;        // one line; line breaks are not interpreted
constexpr unsigned ExpandTabs = 0x40;        // tabs to the default stops (8 average widths)
constexpr unsigned ExternalLeading = 0x200;  // the font's external leading in the height
constexpr unsigned NoPrefix = 0x800;         // "&" is plain text (never set by the renderer)
constexpr unsigned EndEllipsis = 0x8000;     // a run cut at the right edge ends in "..."
}  // namespace TextFlag

class Canvas {
public:
    virtual ~Canvas() = default;

    // How the texts given to the canvas are encoded: Windows-1252 bytes unless
    // set otherwise. RenderMarkup sets its mode for the call and puts this back.
    virtual TextEncoding Encoding() const = 0;
    virtual void SetEncoding(TextEncoding encoding) = 0;

    // Font.
    virtual TFont Font() const = 0;
    virtual void SetFont(const TFont& font) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;

    // One run with the text flags: placed at the rectangle's left edge, clipped to
    // it; without TextFlag::NoPrefix a single "&" is hidden and underlines the next
    // character and "&&" shows one "&".
    virtual void DrawRun(const std::string& text, const TRect& rect, unsigned flags) = 0;
    // The width and height the run takes when drawn with the same flags.
    virtual TSize MeasureRun(const std::string& text, unsigned flags) = 0;
    // Text with no format flags at the rectangle's top left (list bullets).
    virtual void DrawPlainText(const std::string& text, const TRect& rect) = 0;

    // Brush: setting a colour makes the brush solid; clNone makes it clear.
    virtual TColor BrushColor() const = 0;
    virtual bool BrushClear() const = 0;
    virtual void SetBrushColor(TColor color) = 0;
    virtual void SetBrushClear() = 0;

    virtual TColor PenColor() const = 0;
    virtual void SetPenColor(TColor color) = 0;
    virtual int PenWidth() const = 0;
    virtual void SetPenWidth(int width) = 0;

    // Outline with the pen, inside with the brush (unless clear); covers Left to
    // Right - 1 and Top to Bottom - 1.
    virtual void Rectangle(const TRect& rect) = 0;
    // Fills with the brush colour, no outline.
    virtual void FillRect(const TRect& rect) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line from the current position up to, not including, (x, y).
    virtual void LineTo(int x, int y) = 0;
    // Dotted, inverting focus frame.
    virtual void DrawFocusRect(const TRect& rect) = 0;

    // Draws the whole bitmap stretched into rect (at its own size when rect has the
    // bitmap's size). transparent false: alpha is ignored (the image-list "normal"
    // drawing that stretched images use).
    virtual void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent = true) = 0;
    // Tiles: draws the bitmap as DrawBitmap does into a rectangle of `tile`'s size
    // at every corner that lies in `corners` a whole number of steps right of and
    // below its top left, row by row, each over the ones before, and cut where the
    // step after the last corner would start (tiles larger than the step overlap).
    // One call however many tiles there are (a page background of a small picture
    // has thousands).
    virtual void DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                                 const Bitmap& bitmap) = 0;

    virtual void SetClipRect(const TRect& rect) = 0;
    virtual void ClearClip() = 0;
    // The part of the canvas that drawing can change now, in its coordinates: the
    // device's area within the clip (as the platform's GetClipBox gives it). It
    // may be larger, never smaller; a canvas that knows no bounds gives all of int.
    virtual TRect ClipBox() const { return TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}; }

    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;

    // Selects a copy of the current font turned counter-clockwise by angle degrees
    // for the text drawn next; RestoreDeviceFont goes back to the current font.
    // A later SetFont replaces the turned font, as the platform's canvas does.
    virtual void SelectTurnedFont(int angleDegrees) = 0;
    virtual void RestoreDeviceFont() = 0;
};

}  // namespace htmlpopup
