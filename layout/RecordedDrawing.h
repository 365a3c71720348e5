// Drawing operations kept to be drawn again: each with the canvas state it was
// made in (font, turned font, brush, pen, clip), so that replaying them on a
// canvas makes exactly the calls that drawing them there the first time did.
// RecordingCanvas fills it; RecordedRendering keeps one for a laid-out text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Canvas.h"
#include "Types.h"

namespace htmlpopup {

// The canvas state a drawing operation depends on.
struct DrawingState {
    TextEncoding Encoding = TextEncoding::Windows1252;
    TFont Font;
    bool Turned = false;
    int TurnAngle = 0;
    TColor BrushColor = clWhite;
    bool BrushClear = false;
    TColor PenColor = clBlack;
    int PenWidth = 1;
    bool Clipped = false;
    TRect Clip;

    bool operator==(const DrawingState& other) const;
    bool operator!=(const DrawingState& other) const { return !(*this == other); }
};

class RecordedDrawing {
public:
    enum class Kind : std::uint8_t {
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

    struct Operation {
        Kind What = Kind::DrawRun;
        bool Transparent = true;  // DrawBitmap
        unsigned Flags = 0;       // DrawRun
        std::uint32_t State = 0;  // index into the states
        TRect Rect;               // MoveTo and LineTo: the point in Left and Top
        TSize Measured;           // DrawRun: the run's size as the canvas measured it
        TSize TileStep;           // DrawTiledBitmap, whose corners are in Rect
        TSize TileSize;
        std::string Text;
        std::shared_ptr<const Bitmap> Picture;
    };

    // Adds an operation made in `state`.
    void Add(Operation operation, const DrawingState& state);
    // Adds a bitmap, shared with the previous one when it has the same pixels (an
    // image drawn again).
    std::shared_ptr<const Bitmap> Keep(const Bitmap& bitmap);
    // The state the canvas is left in after the last operation.
    void Finish(const DrawingState& state) { final_ = state; }

    // Makes the recorded calls on `canvas`. With `area`, operations whose pixels
    // all lie outside it are left out (their state changes are still made where
    // a later operation needs them).
    void Replay(Canvas& canvas, const TRect* area = nullptr) const;

    const std::vector<Operation>& Operations() const { return operations_; }
    const DrawingState& StateOf(const Operation& operation) const {
        return states_[operation.State];
    }

private:
    std::vector<Operation> operations_;
    std::vector<DrawingState> states_;
    DrawingState final_;
};

}  // namespace htmlpopup
