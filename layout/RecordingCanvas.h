// A canvas that measures on another one and keeps what it is asked to draw. Every
// question about fonts, sizes and state, and every change of state, goes to the
// canvas it wraps, so a layout on it is the layout on that canvas; the drawing
// operations are not made there but kept, each with the state it needs, in a
// RecordedDrawing that can draw them later, as often as needed.
#pragma once

#include <optional>

#include "ForwardingCanvas.h"
#include "RecordedDrawing.h"

namespace htmlpopup {

class RecordingCanvas : public ForwardingCanvas {
public:
    explicit RecordingCanvas(Canvas& measuring) : ForwardingCanvas(measuring) {}

    // The area the drawing will be shown in (a window's client area): ClipBox
    // then gives that area within the clip, whatever the measuring canvas's own
    // area is (a scratch image of one pixel), so that what is recorded covers all
    // that can be shown there.
    void SetShownArea(const TRect& area) { shownArea_ = area; }

    // What was drawn so far, with the state the wrapped canvas is in now as the
    // state it is left in.
    RecordedDrawing TakeDrawing();

    void SetFont(const TFont& font) override;
    void DrawRun(const std::string& text, const TRect& rect, unsigned flags) override;
    void DrawPlainText(const std::string& text, const TRect& rect) override;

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
    TRect ClipBox() const override;

    void SelectTurnedFont(int angleDegrees) override;
    void RestoreDeviceFont() override;

private:
    DrawingState State() const;
    void Keep(RecordedDrawing::Kind what, const TRect& rect, std::string text = {});

    RecordedDrawing drawing_;
    bool turned_ = false;
    int turnAngle_ = 0;
    bool clipped_ = false;
    TRect clip_;
    std::optional<TRect> shownArea_;
};

}  // namespace htmlpopup
