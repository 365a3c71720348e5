// The canvas that paints real pixels: the renderer's Canvas on a QPainter, over a
// QImage, a widget or any other paint device. It keeps the platform canvas's
// state model (current font, solid or clear brush, pen, pen position) and draws
// text runs the way the platform's single-line DrawTextEx does with the
// renderer's flags, so that a layout made for that desktop fits here too. Texts
// arrive as Windows-1252 bytes or as UTF-8 (Encoding) and are converted when
// drawn and measured; characters the chosen face lacks (another script, emoji)
// are drawn and measured in Qt's fallback fonts.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "FontResolver.h"
#include "GlyphBatch.h"

class QPaintDevice;

namespace htmlpopup {

class MeasuredRun;

class QtCanvas : public Canvas {
public:
    // Draws with a painter that is already active (a widget's paint event). The
    // painter's state is saved here and restored when the canvas goes; its clip,
    // if any, stays in force under every clip rectangle set here.
    explicit QtCanvas(QPainter& painter);
    // Opens a painter of its own on `device` for the canvas's lifetime.
    explicit QtCanvas(QPaintDevice& device);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    TextEncoding Encoding() const override { return encoding_; }
    // Font names are read in the encoding too.
    void SetEncoding(TextEncoding encoding) override;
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
    // Fills the tiles' area with one texture: the bitmap, or one step of tiles
    // when they leave gaps or overlap.
    void DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                         const Bitmap& bitmap) override;

    void SetClipRect(const TRect& rect) override;
    void ClearClip() override;
    TRect ClipBox() const override;

    int PixelsPerInchX() const override;
    int PixelsPerInchY() const override;

    void SelectTurnedFont(int angleDegrees) override { turnedAngle_ = angleDegrees; }
    void RestoreDeviceFont() override { turnedAngle_.reset(); }

    // Replaces the paint device's pixels per inch (0 keeps the device's own).
    void SetPixelsPerInch(int x, int y);
    // Draws `font` as it is wherever the canvas's font is its stand-in
    // (FontResolver::StandIn) in any style: its family however it is named, at
    // its exact size. Other fonts (those the markup names or sizes) resolve as
    // always.
    void SetQtFont(const QFont& font);
    // Run widths are remembered per font unless this is switched off; the
    // results are the same either way.
    void SetWidthCacheEnabled(bool enabled) { widthCacheEnabled_ = enabled; }

    // The painter, with every run drawn so far painted.
    QPainter& Painter() {
        FlushGlyphs();
        return *painter_;
    }
    // The font as drawn at the canvas's current pixels per inch.
    const ResolvedFont& CurrentFont();

private:
    struct UsedFace {
        TFont Font;
        std::shared_ptr<const ResolvedFont> Resolved;
    };
    static constexpr size_t kMaxUsedFaces = 8;

    void TakePainterState();
    // Whether the text is drawn unturned (no turned font, or one turned by whole turns).
    bool Upright() const { return !turnedAngle_ || *turnedAngle_ % 360 == 0; }
    // Paints the glyphs gathered from the runs drawn last: before anything else
    // is drawn or the clip changes.
    void FlushGlyphs() { glyphs_.Flush(*painter_); }
    std::shared_ptr<const ResolvedFont> ResolveFace(const TFont& font);
    int CachedWidth(const std::string& text, unsigned flags);
    void DrawLayout(const MeasuredRun& layout, QPoint cellTopLeft, const QRect* clip);
    void DrawPixelLine(QPoint from, QPoint to);
    QRect VisibleArea() const;
    QRect PaintBounds() const;
    bool CutToVisibleArea(QPoint& from, QPoint& to) const;
    void FillBand(int left, int top, int right, int bottom, const QColor& color);

    std::unique_ptr<QPainter> ownedPainter_;
    QPainter* painter_;
    bool hadClip_ = false;
    QRegion baseClip_;
    QRect paintBounds_;  // no pixel outside it can change

    TextEncoding encoding_ = TextEncoding::Windows1252;
    TFont font_;
    std::shared_ptr<const ResolvedFont> resolved_;
    TColor brushColor_ = clWhite;
    bool brushClear_ = false;
    TColor penColor_ = clBlack;
    int penWidth_ = 1;
    QPoint position_;
    std::optional<int> turnedAngle_;
    int ppiX_ = 0;
    int ppiY_ = 0;
    std::vector<UsedFace> usedFaces_;  // at the current pixels per inch
    std::optional<QFont> qtFont_;
    TFont qtFontStandIn_;
    bool widthCacheEnabled_ = true;
    GlyphBatch glyphs_;
};

}  // namespace htmlpopup
