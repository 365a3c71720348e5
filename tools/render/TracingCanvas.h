// A canvas decorator for the render tool: it forwards everything to the canvas
// that measures (the Qt canvas or the fixed-metrics one) and, with a trace
// stream, prints one JSON line for every drawing operation in the order the
// renderer makes them. A mirror canvas, when given, receives the same state
// changes and drawing (not the measuring): that is how a layout made with fixed
// metrics is still painted into an image.
#pragma once

#include <ostream>
#include <string>

#include "Canvas.h"

namespace htmlpopup {

class TracingCanvas : public Canvas {
public:
    // `trace` and `mirror` may be null.
    TracingCanvas(Canvas& inner, std::ostream* trace, Canvas* mirror);

    TextEncoding Encoding() const override { return inner_.Encoding(); }
    void SetEncoding(TextEncoding encoding) override;
    TFont Font() const override { return inner_.Font(); }
    void SetFont(const TFont& font) override;
    int TextHeight(const std::string& text) override { return inner_.TextHeight(text); }
    int TextWidth(const std::string& text) override { return inner_.TextWidth(text); }

    void DrawRun(const std::string& text, const TRect& rect, unsigned flags) override;
    TSize MeasureRun(const std::string& text, unsigned flags) override {
        return inner_.MeasureRun(text, flags);
    }
    void DrawPlainText(const std::string& text, const TRect& rect) override;

    TColor BrushColor() const override { return inner_.BrushColor(); }
    bool BrushClear() const override { return inner_.BrushClear(); }
    void SetBrushColor(TColor color) override;
    void SetBrushClear() override;

    TColor PenColor() const override { return inner_.PenColor(); }
    void SetPenColor(TColor color) override;
    int PenWidth() const override { return inner_.PenWidth(); }
    void SetPenWidth(int width) override;

    void Rectangle(const TRect& rect) override;
    void FillRect(const TRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void DrawFocusRect(const TRect& rect) override;
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent = true) override;

    void SetClipRect(const TRect& rect) override;
    void ClearClip() override;
    // What both the measuring canvas and the mirror can show.
    TRect ClipBox() const override;

    int PixelsPerInchX() const override { return inner_.PixelsPerInchX(); }
    int PixelsPerInchY() const override { return inner_.PixelsPerInchY(); }

    void SelectTurnedFont(int angleDegrees) override;
    void RestoreDeviceFont() override;

private:
    void TraceText(const std::string& text, const TRect& rect);
    void Emit(const std::string& line);
    // The brush as the trace shows it: its colour, or null when clear.
    std::string BrushJson() const;

    Canvas& inner_;
    std::ostream* trace_;
    Canvas* mirror_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace htmlpopup
