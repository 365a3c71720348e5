/*
 * Runs RenderMarkup once on a RecordingCanvas around the given canvas and keeps the drawing, the
 * return value and the outputs together, so that Draw needs no new layout.
 */
#include "LayoutResult.h"

#include <utility>

#include "RecordingCanvas.h"

namespace htmlpopup {

LayoutResult LayoutResult::Record(Canvas& canvas, const std::string& text,
                                  const RenderMarkupParams& params, RenderMarkupOutputs outputs) {
    LayoutResult layout;
    RecordingCanvas recording(canvas);
    layout.result_ = RenderMarkup(recording, text, params, outputs);
    layout.outputs_ = std::move(outputs);
    layout.drawing_ = recording.TakeDrawing();
    return layout;
}

}  // namespace htmlpopup
