// A canvas decorator for the render tool: it forwards everything to the canvas
// that measures (the Qt canvas or the fixed-metrics one) and, with a trace
// stream, prints one JSON line for every drawing operation in the order the
// renderer makes them. A mirror canvas, when given, receives the same state
// changes and drawing (not the measuring): that is how a layout made with fixed
// metrics is still painted into an image.
#pragma once

#include <ostream>
#include <string>

#include "ForwardingCanvas.h"

namespace htmlpopup {

class TracingCanvas : public ForwardingCanvas {
public:
    // `trace` and `mirror` may be null.
    TracingCanvas(Canvas& inner, std::ostream* trace, Canvas* mirror);

    void SetEncoding(TextEncoding encoding) override;
    void SetFont(const TFont& font) override;
    void DrawRun(const std::string& text, const TRect& rect, unsigned flags) override;
    void DrawPlainText(const std::string& text, const TRect& rect) override;

    void SetBrushColor(TColor color) override;
    void SetBrushClear() override;
    void SetPenColor(TColor color) override;
    void SetPenWidth(int width) override;

    void Rectangle(const TRect& rect) override;
    void FillRect(const TRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void DrawFocusRect(const TRect& rect) override;
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent = true) override;
    void DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                         const Bitmap& bitmap) override;

    void SetClipRect(const TRect& rect) override;
    void ClearClip() override;
    // What both the measuring canvas and the mirror can show.
    TRect ClipBox() const override;

    void SelectTurnedFont(int angleDegrees) override;
    void RestoreDeviceFont() override;

private:
    void TraceText(const std::string& text, const TRect& rect);
    void Emit(const std::string& line);
    // The brush as the trace shows it: its colour, or null when clear.
    std::string BrushJson() const;

    std::ostream* trace_;
    Canvas* mirror_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace htmlpopup
