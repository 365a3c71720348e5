// A canvas that passes every call on to another one. Canvases that watch or keep
// what the renderer does (recording, tracing, noting anchors) derive from it and
// override only the calls they look at.
#pragma once

#include "Canvas.h"

namespace htmlpopup {

// Hands each Canvas call to a wrapped canvas and returns its answer, keeping no drawing state of
// its own. Font, brush, pen and clip live in the wrapped canvas, so a change made there directly
// shows here too. A derived class overrides the calls it watches and passes them on through
// Inner() or the base method. Calls go straight to the wrapped canvas, so an override of one
// method does not see work done by another.
class ForwardingCanvas : public Canvas {
public:
    explicit ForwardingCanvas(Canvas& inner) : inner_(inner) {}

    TextEncoding Encoding() const override { return inner_.Encoding(); }
    void SetEncoding(TextEncoding encoding) override { inner_.SetEncoding(encoding); }
    TFont Font() const override { return inner_.Font(); }
    void SetFont(const TFont& font) override { inner_.SetFont(font); }
    int TextHeight(const std::string& text) override { return inner_.TextHeight(text); }
    int TextWidth(const std::string& text) override { return inner_.TextWidth(text); }
    void DrawRun(const std::string& text, const TRect& rect, unsigned flags) override {
        inner_.DrawRun(text, rect, flags);
    }
    TSize MeasureRun(const std::string& text, unsigned flags) override {
        return inner_.MeasureRun(text, flags);
    }
    void DrawPlainText(const std::string& text, const TRect& rect) override {
        inner_.DrawPlainText(text, rect);
    }

    TColor BrushColor() const override { return inner_.BrushColor(); }
    bool BrushClear() const override { return inner_.BrushClear(); }
    void SetBrushColor(TColor color) override { inner_.SetBrushColor(color); }
    void SetBrushClear() override { inner_.SetBrushClear(); }
    TColor PenColor() const override { return inner_.PenColor(); }
    void SetPenColor(TColor color) override { inner_.SetPenColor(color); }
    int PenWidth() const override { return inner_.PenWidth(); }
    void SetPenWidth(int width) override { inner_.SetPenWidth(width); }

    void Rectangle(const TRect& rect) override { inner_.Rectangle(rect); }
    void FillRect(const TRect& rect) override { inner_.FillRect(rect); }
    void MoveTo(int x, int y) override { inner_.MoveTo(x, y); }
    void LineTo(int x, int y) override { inner_.LineTo(x, y); }
    void DrawFocusRect(const TRect& rect) override { inner_.DrawFocusRect(rect); }
    // Default arguments follow the static type of the caller's expression, so this one must stay
    // the same as in Canvas.
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent = true) override {
        inner_.DrawBitmap(rect, bitmap, transparent);
    }
    void DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                         const Bitmap& bitmap) override {
        inner_.DrawTiledBitmap(corners, step, tile, bitmap);
    }

    void SetClipRect(const TRect& rect) override { inner_.SetClipRect(rect); }
    void ClearClip() override { inner_.ClearClip(); }
    // Canvas has a body for this one that gives all of int; without this override the wrapped
    // canvas's clip would be lost and the compiler would not complain.
    TRect ClipBox() const override { return inner_.ClipBox(); }

    int PixelsPerInchX() const override { return inner_.PixelsPerInchX(); }
    int PixelsPerInchY() const override { return inner_.PixelsPerInchY(); }

    void SelectTurnedFont(int angleDegrees) override { inner_.SelectTurnedFont(angleDegrees); }
    void RestoreDeviceFont() override { inner_.RestoreDeviceFont(); }

protected:
    Canvas& Inner() const { return inner_; }

private:
    // Not owned: the wrapped canvas must outlive this object.
    Canvas& inner_;
};

}  // namespace htmlpopup
