/*
 * Answers repaints and anchor tests from layouts recorded earlier. Paint looks for a recording
 * with the same rectangle, hover, focus, resolution and starting canvas state, and has
 * LayoutResult record one when none matches; Hits does likewise for a single rectangle. The text
 * and the other parameters are not compared, so Forget has to be called when they change.
 */
#include "KeptLayouts.h"

#include <utility>

namespace htmlpopup {

namespace {

DrawingState StartOf(const Canvas& canvas) {
    DrawingState state;
    state.Font = canvas.Font();
    state.BrushColor = canvas.BrushColor();
    state.BrushClear = canvas.BrushClear();
    state.PenColor = canvas.PenColor();
    state.PenWidth = canvas.PenWidth();
    return state;
}

// Which anchor the drawing singles out: with Hover off every anchor looks alike.
int HoverKey(const RenderMarkupParams& params) {
    return params.Hover ? params.HoverAnchor : -1;
}

}  // namespace

void KeptLayouts::Forget() {
    paintings_.clear();
    hits_.reset();
}

void KeptLayouts::Paint(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
                        const TRect* area) {
    // Read before recording, because laying the text out may leave another font or brush on the
    // canvas.
    const DrawingState start = StartOf(canvas);
    const int hover = HoverKey(params);
    for (const Painting& painting : paintings_) {
        if (painting.Rect == params.Rect && painting.Hover == params.Hover &&
            painting.HoverAnchor == hover && painting.FocusAnchor == params.FocusAnchor &&
            painting.Start == start && painting.PixelsPerInchX == canvas.PixelsPerInchX() &&
            painting.PixelsPerInchY == canvas.PixelsPerInchY()) {
            painting.Layout.Draw(canvas, area);
            return;
        }
    }
    // The front is the oldest recording. A match does not move a painting back, so a ninth
    // recording drops the first one even if it was just drawn.
    if (paintings_.size() >= kMaxPaintings) paintings_.erase(paintings_.begin());
    Painting painting{params.Rect,
                      params.Hover,
                      hover,
                      params.FocusAnchor,
                      canvas.PixelsPerInchX(),
                      canvas.PixelsPerInchY(),
                      start,
                      LayoutResult::Record(canvas, text, params)};
    painting.Layout.Draw(canvas, area);
    paintings_.push_back(std::move(painting));
}

const AnchorHitMap& KeptLayouts::Hits(const TRect& rect,
                                      const std::function<AnchorHitMap()>& record) {
    if (!hits_ || hitsRect_ != rect) {
        hits_ = record();
        hitsRect_ = rect;
    }
    return *hits_;
}

}  // namespace htmlpopup
