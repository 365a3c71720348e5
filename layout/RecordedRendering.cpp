/*
 * Runs RenderMarkup once on a RecordingCanvas wrapped around the given canvas, then keeps the
 * result, the outputs and the drawing operations together for replay.
 */
#include "RecordedRendering.h"

#include <utility>

#include "RecordingCanvas.h"

namespace htmlpopup {

RecordedRendering RecordedRendering::Record(Canvas& canvas, const std::string& text,
                                            const RenderMarkupParams& params,
                                            RenderMarkupOutputs outputs, LayoutTrace* trace,
                                            const std::optional<TRect>& shownArea) {
    RecordedRendering layout;
    RecordingCanvas recording(canvas);
    // Set before the layout runs, because ClipBox answers from this area during it.
    if (shownArea) recording.SetShownArea(*shownArea);
    layout.result_ = trace != nullptr ? RenderMarkup(recording, text, params, outputs, *trace)
                                      : RenderMarkup(recording, text, params, outputs);
    layout.outputs_ = std::move(outputs);
    // Taken last, so the final state is the one the layout leaves the canvas in.
    layout.drawing_ = recording.TakeDrawing();
    return layout;
}

}  // namespace htmlpopup
