/*
 * Stores canvas operations with the state each was drawn in and plays them back. Add stores a
 * state once for a stretch of operations that share it, and Keep shares a picture drawn again.
 * Replay goes through the operations in order, leaves out those that MayDrawIn rules out for the
 * wanted area, has StateSetter bring the canvas to the state needed and lets Perform make the
 * call. It follows the pen position throughout, since a line starts where the last move or line
 * ended.
 */
#include "RecordedDrawing.h"

#include <algorithm>
#include <cstring>

#include "ClampedMath.h"

namespace htmlpopup {

namespace {

// Gives a canvas the states of the operations one after the other, changing
// only what differs from the state it gave last.
class StateSetter {
public:
    explicit StateSetter(Canvas& canvas) : canvas_(canvas) {}

    // The first call gives encoding, font, brush, pen and clip whatever they are, because the
    // canvas's own state is not known yet. The font comes before the turn, as setting it ends a
    // turned font.
    void Set(const DrawingState& state) {
        if (!known_ || state.Encoding != current_.Encoding) canvas_.SetEncoding(state.Encoding);
        if (!known_ || state.Font != current_.Font) {
            canvas_.SetFont(state.Font);  // which also ends a turned font
            // Makes the next test select the turned font again even when the angle has not
            // changed.
            current_.Turned = false;
        }
        if (state.Turned && (!current_.Turned || state.TurnAngle != current_.TurnAngle)) {
            canvas_.SelectTurnedFont(state.TurnAngle);
        } else if (!state.Turned && current_.Turned) {
            canvas_.RestoreDeviceFont();
        }
        if (!known_ || state.BrushColor != current_.BrushColor ||
            state.BrushClear != current_.BrushClear) {
            // Going from a clear brush to a solid one makes only this call. The clear call comes
            // second so that setting the color does not undo it.
            canvas_.SetBrushColor(state.BrushColor);
            if (state.BrushClear) canvas_.SetBrushClear();
        }
        if (!known_ || state.PenColor != current_.PenColor) canvas_.SetPenColor(state.PenColor);
        if (!known_ || state.PenWidth != current_.PenWidth) canvas_.SetPenWidth(state.PenWidth);
        if (!known_ || state.Clipped != current_.Clipped || state.Clip != current_.Clip) {
            if (state.Clipped) {
                canvas_.SetClipRect(state.Clip);
            } else {
                canvas_.ClearClip();
            }
        }
        current_ = state;
        known_ = true;
    }

private:
    Canvas& canvas_;
    bool known_ = false;
    DrawingState current_;
};

TRect Grown(const TRect& rect, int by) {
    return TRect{ClampSub(rect.Left, by), ClampSub(rect.Top, by), ClampAdd(rect.Right, by),
                 ClampAdd(rect.Bottom, by)};
}

bool Meets(const TRect& rect, const TRect& area) {
    // Rectangles that only touch do not meet: 0 to 10 and 10 to 20 share no pixel.
    const TRect common = rect.Intersected(area);
    return common.Left < common.Right && common.Top < common.Bottom;
}

// Whether the operation can change a pixel of `area`; `position` is the pen
// position before it. A pixel to spare on every side covers smoothing at scaled
// devices; a turned run and list bullets, whose extent the canvas alone knows,
// always count.
bool MayDrawIn(const RecordedDrawing::Operation& operation, const DrawingState& state,
               const TRect& position, const TRect& area) {
    using Kind = RecordedDrawing::Kind;
    // A pen width of 0 counts as one pixel.
    const int pen = std::max(state.PenWidth, 1);
    switch (operation.What) {
        case Kind::DrawRun: {
            if (state.Turned) return true;
            // Drawn within its rectangle, from its left edge as far as it measures;
            // a glyph may reach past its advance, never by its whole height.
            const TRect& rect = operation.Rect;
            const int reach = std::max(operation.Measured.Height, 1);
            // With Left 100, Right 300 and a measured 50 by 16, the ink spans 84 to 166 and not up
            // to 300, so an area further right can skip the run.
            const TRect ink{
                ClampSub(rect.Left, reach), rect.Top,
                std::min(rect.Right,
                         ClampAdd(ClampAdd(rect.Left, operation.Measured.Width), reach)),
                rect.Bottom};
            return Meets(Grown(ink, 1), area);
        }
        case Kind::DrawPlainText:
        // A move changes no pixel but sets where the next line starts, so it is kept.
        case Kind::MoveTo:
            return true;
        case Kind::Rectangle:
            // The outline can reach outside the rectangle by the pen's width: a pen of 3 grows it
            // by 4.
            return Meets(Grown(operation.Rect, pen + 1), area);
        case Kind::LineTo: {
            // A line may run left or up, so its ends are put in order. A level line has no height
            // until it is grown, and would otherwise meet nothing.
            const TRect span{std::min(position.Left, operation.Rect.Left),
                             std::min(position.Top, operation.Rect.Top),
                             std::max(position.Left, operation.Rect.Left),
                             std::max(position.Top, operation.Rect.Top)};
            return Meets(Grown(span, pen + 1), area);
        }
        case Kind::FillRect:
        case Kind::DrawFocusRect:
        case Kind::DrawBitmap:
            return Meets(Grown(operation.Rect, 1), area);
        case Kind::DrawTiledBitmap: {
            // The last tiles start before the corners' right and bottom edges.
            const TRect& corners = operation.Rect;
            // Right 100 with tiles 32 wide gives 132, enough for a tile that starts at 99.
            const TRect tiles{corners.Left, corners.Top,
                              ClampAdd(corners.Right, std::max(operation.TileSize.Width, 0)),
                              ClampAdd(corners.Bottom, std::max(operation.TileSize.Height, 0))};
            return Meets(Grown(tiles, 1), area);
        }
    }
    return true;
}

void Perform(Canvas& canvas, const RecordedDrawing::Operation& operation) {
    using Kind = RecordedDrawing::Kind;
    const TRect& rect = operation.Rect;
    switch (operation.What) {
        case Kind::DrawRun:
            canvas.DrawRun(operation.Text, rect, operation.Flags);
            break;
        case Kind::DrawPlainText:
            canvas.DrawPlainText(operation.Text, rect);
            break;
        case Kind::Rectangle:
            canvas.Rectangle(rect);
            break;
        case Kind::FillRect:
            canvas.FillRect(rect);
            break;
        case Kind::MoveTo:
            // Moves and lines keep their point in Left and Top.
            canvas.MoveTo(rect.Left, rect.Top);
            break;
        case Kind::LineTo:
            canvas.LineTo(rect.Left, rect.Top);
            break;
        case Kind::DrawFocusRect:
            canvas.DrawFocusRect(rect);
            break;
        case Kind::DrawBitmap:
            canvas.DrawBitmap(rect, *operation.Picture, operation.Transparent);
            break;
        case Kind::DrawTiledBitmap:
            canvas.DrawTiledBitmap(rect, operation.TileStep, operation.TileSize,
                                   *operation.Picture);
            break;
    }
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    // The sizes must be equal before memcmp, whose length comes from `a` alone. Shared pixel
    // storage needs no comparison.
    return a.Width == b.Width && a.Height == b.Height && a.LargerSizes == b.LargerSizes &&
           a.Pixels.size() == b.Pixels.size() &&
           (a.Pixels.data() == b.Pixels.data() ||
            std::memcmp(a.Pixels.data(), b.Pixels.data(),
                        a.Pixels.size() * sizeof(std::uint32_t)) == 0);
}

}  // namespace

bool DrawingState::operator==(const DrawingState& other) const {
    return Encoding == other.Encoding && Font == other.Font && Turned == other.Turned &&
           TurnAngle == other.TurnAngle && BrushColor == other.BrushColor &&
           BrushClear == other.BrushClear && PenColor == other.PenColor &&
           PenWidth == other.PenWidth && Clipped == other.Clipped && Clip == other.Clip;
}

void RecordedDrawing::Add(Operation operation, const DrawingState& state) {
    // Only the last state is compared: A, A, B stores two states, while A, B, A stores three.
    if (states_.empty() || states_.back() != state) states_.push_back(state);
    operation.State = static_cast<std::uint32_t>(states_.size() - 1);
    operations_.push_back(std::move(operation));
}

std::shared_ptr<const Bitmap> RecordedDrawing::Keep(const Bitmap& bitmap) {
    // Looks back to the latest operation with a picture and compares that one only. Otherwise a
    // copy is made, so the recording does not depend on the caller's bitmap.
    for (auto operation = operations_.rbegin(); operation != operations_.rend(); ++operation) {
        if (operation->Picture == nullptr) continue;
        if (SamePixels(*operation->Picture, bitmap)) return operation->Picture;
        break;
    }
    return std::make_shared<const Bitmap>(bitmap);
}

void RecordedDrawing::Replay(Canvas& canvas, const TRect* area) const {
    StateSetter setter(canvas);
    TRect position;  // the pen position, in Left and Top
    for (const Operation& operation : operations_) {
        const DrawingState& state = states_[operation.State];
        // Decided before the position moves on, since the extent of a line needs the point it
        // starts from.
        const bool draws = area == nullptr || MayDrawIn(operation, state, position, *area);
        if (operation.What == Kind::MoveTo || operation.What == Kind::LineTo)
            position = operation.Rect;
        if (!draws) {
            // The pen still has to end where the line ended.
            if (operation.What == Kind::LineTo) canvas.MoveTo(position.Left, position.Top);
            continue;
        }
        // Skipped operations set no state; the next one drawn makes up all the differences at
        // once.
        setter.Set(state);
        Perform(canvas, operation);
    }
    // Also done when nothing was drawn, so the canvas ends in the same state with or without an
    // area.
    setter.Set(final_);
}

}  // namespace htmlpopup
