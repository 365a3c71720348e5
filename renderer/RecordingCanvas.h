// A canvas that measures on another one and keeps what it is asked to draw. Every
// question about fonts, sizes and state, and every change of state, goes to the
// canvas it wraps, so a layout on it is the layout on that canvas; the drawing
// operations are not made there but kept, each with the state it needs, in a
// RecordedDrawing that can draw them later, as often as needed.
#pragma once

#include "Canvas.h"
#include "RecordedDrawing.h"

namespace htmlpopup {

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(Canvas& measuring) : measuring_(measuring) {}

    // What was drawn so far, with the state the wrapped canvas is in now as the
    // state it is left in.
    RecordedDrawing TakeDrawing();

    TextEncoding Encoding() const override { return measuring_.Encoding(); }
    void SetEncoding(TextEncoding encoding) override { measuring_.SetEncoding(encoding); }
    TFont Font() const override { return measuring_.Font(); }
    void SetFont(const TFont& font) override;
    int TextHeight(const std::string& text) override { return measuring_.TextHeight(text); }
    int TextWidth(const std::string& text) override { return measuring_.TextWidth(text); }
    void DrawRun(const std::string& text, const TRect& rect, unsigned flags) override;
    TSize MeasureRun(const std::string& text, unsigned flags) override {
        return measuring_.MeasureRun(text, flags);
    }
    void DrawPlainText(const std::string& text, const TRect& rect) override;

    TColor BrushColor() const override { return measuring_.BrushColor(); }
    bool BrushClear() const override { return measuring_.BrushClear(); }
    void SetBrushColor(TColor color) override { measuring_.SetBrushColor(color); }
    void SetBrushClear() override { measuring_.SetBrushClear(); }
    TColor PenColor() const override { return measuring_.PenColor(); }
    void SetPenColor(TColor color) override { measuring_.SetPenColor(color); }
    int PenWidth() const override { return measuring_.PenWidth(); }
    void SetPenWidth(int width) override { measuring_.SetPenWidth(width); }

    void Rectangle(const TRect& rect) override;
    void FillRect(const TRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void DrawFocusRect(const TRect& rect) override;
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent = true) override;

    void SetClipRect(const TRect& rect) override;
    void ClearClip() override;
    TRect ClipBox() const override { return measuring_.ClipBox(); }

    int PixelsPerInchX() const override { return measuring_.PixelsPerInchX(); }
    int PixelsPerInchY() const override { return measuring_.PixelsPerInchY(); }

    void SelectTurnedFont(int angleDegrees) override;
    void RestoreDeviceFont() override;

private:
    DrawingState State() const;
    void Keep(RecordedDrawing::Kind what, const TRect& rect, std::string text = {});

    Canvas& measuring_;
    RecordedDrawing drawing_;
    bool turned_ = false;
    int turnAngle_ = 0;
    bool clipped_ = false;
    TRect clip_;
};

}  // namespace htmlpopup
