// One RenderMarkup call kept to be drawn again: what it drew for a text,
// rectangle, starting canvas state and options, with its result and outputs.
// Drawing it again makes exactly the canvas calls of that call, so a window
// paints from it for as long as the text, its size, font and settings stay the
// same, and lays the text out only when one of them changes.
#pragma once

#include <optional>
#include <string>

#include "Canvas.h"
#include "LayoutTrace.h"
#include "RecordedDrawing.h"
#include "RenderMarkup.h"

namespace htmlpopup {

class RecordedRendering {
public:
    // RenderMarkup(canvas, text, params, outputs), measured on `canvas` and drawn
    // nowhere yet. The canvas is left as that call would leave it, but for the pen
    // position (drawing from the result moves the pen). With `trace`, it is told
    // what the layout does; with `shownArea`, the drawing covers what that area
    // shows, whatever the canvas's own area (RecordingCanvas::SetShownArea).
    static RecordedRendering Record(Canvas& canvas, const std::string& text,
                                    const RenderMarkupParams& params,
                                    RenderMarkupOutputs outputs = RenderMarkupOutputs(),
                                    LayoutTrace* trace = nullptr,
                                    const std::optional<TRect>& shownArea = std::nullopt);

    // Draws on `canvas`, which starts in the state the recording canvas was in;
    // with `area`, only what can change pixels in it.
    void Draw(Canvas& canvas, const TRect* area = nullptr) const { drawing_.Replay(canvas, area); }

    bool Result() const { return result_; }
    const RenderMarkupOutputs& Outputs() const { return outputs_; }
    const RecordedDrawing& Drawing() const { return drawing_; }

private:
    RecordedDrawing drawing_;
    bool result_ = false;
    RenderMarkupOutputs outputs_;
};

}  // namespace htmlpopup
