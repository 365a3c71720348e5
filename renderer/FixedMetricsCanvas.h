// A canvas with fixed, font-independent metrics that draws nothing and records what
// it is asked to draw. Layout on it is the same on every machine, so tests (and the
// render tool's "--metrics fixed") can state exact positions and check every
// operation against the canvas state it was made in.
//
// Metrics: a font of S points is h = MulDiv(|S|, 96, 72) pixels high whatever the
// pixels per inch (so layout numbers stay fixed when only the resolution changes),
// at most 1000 (750 points and more, as the Qt canvas limits its fonts);
// the text height of any string, and the height of a measured run, is h + 2; every
// shown character is (h + 1) / 2 pixels wide, whatever the style, and so is the
// average character width that tab stops count in. Runs follow the rules of
// RunPieces ("&" prefixes, tab stops); TextWidth counts every character. A
// character is a byte in Windows-1252 and a code point in UTF-8 (an invalid
// byte counting as one U+FFFD), whatever its script.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "Canvas.h"
#include "RunPieces.h"

namespace htmlpopup {

class FixedMetricsCanvas : public Canvas {
public:
    enum class Op {
        DrawRun,
        DrawPlainText,
        Rectangle,
        FillRect,
        MoveTo,
        LineTo,
        DrawFocusRect,
        DrawBitmap,
        DrawTiledBitmap,
    };

    struct Point {
        int X = 0;
        int Y = 0;
        bool operator==(const Point& other) const { return X == other.X && Y == other.Y; }
    };

    // One drawing operation with the canvas state it was made in.
    struct Record {
        Op Kind = Op::DrawRun;
        std::string Text;    // as given
        std::string Shown;   // runs: the characters that show, "..." when cut
        unsigned Flags = 0;  // runs: the text flags
        TRect Rect;          // the rectangle given (the bitmap's target, the tiles' corners)
        TFont Font;
        bool Turned = false;  // a turned font was selected
        int TurnAngle = 0;
        TColor BrushColor = clWhite;
        bool BrushClear = false;
        TColor PenColor = clBlack;
        int PenWidth = 1;
        std::vector<Point> Points;  // MoveTo: the point; LineTo: from and to
        TSize BitmapSize;
        bool BitmapTransparent = true;
        TSize TileStep;  // tiles: the step between their corners and their size
        TSize TileSize;
        bool Clipped = false;
        TRect Clip;
    };

    explicit FixedMetricsCanvas(int pixelsPerInch = 96);

    std::vector<Record> Records;

    void SetPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }
    // The area of a notional device: what ClipBox gives when no clip is set
    // (all of int until this is called). Nothing is cut to it.
    void SetDeviceArea(const TRect& area) { deviceArea_ = area; }

    // The metrics of a font, as the class comment gives them.
    static int PixelHeight(const TFont& font);
    static int CharWidth(const TFont& font);

    // Canvas.
    TextEncoding Encoding() const override { return encoding_; }
    void SetEncoding(TextEncoding encoding) override { encoding_ = encoding; }
    TFont Font() const override { return font_; }
    void SetFont(const TFont& font) override;
    int TextHeight(const std::string& text) override;
    int TextWidth(const std::string& text) override;
    void DrawRun(const std::string& text, const TRect& rect, unsigned flags) override;
    TSize MeasureRun(const std::string& text, unsigned flags) override;
    void DrawPlainText(const std::string& text, const TRect& rect) override;
    TColor BrushColor() const override { return brushColor_; }
    bool BrushClear() const override { return brushClear_; }
    void SetBrushColor(TColor color) override;
    void SetBrushClear() override { brushClear_ = true; }
    TColor PenColor() const override { return penColor_; }
    void SetPenColor(TColor color) override { penColor_ = color; }
    int PenWidth() const override { return penWidth_; }
    void SetPenWidth(int width) override { penWidth_ = width; }
    void Rectangle(const TRect& rect) override;
    void FillRect(const TRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void DrawFocusRect(const TRect& rect) override;
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent = true) override;
    void DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                         const Bitmap& bitmap) override;
    void SetClipRect(const TRect& rect) override;
    void ClearClip() override { clipped_ = false; }
    TRect ClipBox() const override {
        return clipped_ ? deviceArea_.Intersected(clip_) : deviceArea_;
    }
    int PixelsPerInchX() const override { return pixelsPerInch_; }
    int PixelsPerInchY() const override { return pixelsPerInch_; }
    void SelectTurnedFont(int angleDegrees) override;
    void RestoreDeviceFont() override { turned_ = false; }

    // The state as it is now; convenient for checks after a rendering.
    bool Turned() const { return turned_; }
    Point PenPosition() const { return position_; }

private:
    Record Make(Op kind, const TRect& rect) const;
    // The width of the characters of `text` in the current font.
    int WidthOf(const std::string& text) const;
    RunPieces LayOutRun(const std::string& text, unsigned flags) const;
    // How many shown characters stay in front of the "..." of a cut run.
    size_t EllipsisPrefix(const std::string& shown, int width, unsigned flags) const;

    int pixelsPerInch_;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    TFont font_;
    bool turned_ = false;
    int turnAngle_ = 0;
    TColor brushColor_ = clWhite;
    bool brushClear_ = false;
    TColor penColor_ = clBlack;
    int penWidth_ = 1;
    Point position_;
    bool clipped_ = false;
    TRect clip_;
    TRect deviceArea_{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
};

}  // namespace htmlpopup
