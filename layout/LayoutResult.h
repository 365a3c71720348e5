// One laid-out text kept to be drawn again: what RenderMarkup drew for a text,
// rectangle, starting canvas state and options, with its result and outputs.
// Drawing it again makes exactly the canvas calls of that RenderMarkup call, so a
// window paints from it for as long as the text, its size, font and settings stay
// the same, and lays the text out only when one of them changes.
#pragma once

#include <string>

#include "Canvas.h"
#include "RecordedDrawing.h"
#include "RenderMarkup.h"

namespace htmlpopup {

class LayoutResult {
public:
    // RenderMarkup(canvas, text, params, outputs), measured on `canvas` and drawn
    // nowhere yet. The canvas is left as that call would leave it, but for the pen
    // position (drawing from the result moves the pen).
    static LayoutResult Record(Canvas& canvas, const std::string& text,
                               const RenderMarkupParams& params,
                               RenderMarkupOutputs outputs = RenderMarkupOutputs());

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
