// Hit tests of one laid-out text answered for any point without laying it out
// again. The text is laid out once as a hit test would lay it out, and every
// anchor test of that layout is kept with the values it compares the point with
// (LayoutTrace); a hit test then goes through the kept tests in order with its
// point, exactly as the layout would have, quirks included: the measuring pass's
// tests at the line's unaligned place, the text band of the hit rule, the anchor
// rectangle of the line where the anchor ends.
//
// One point can change a layout: an image that shows another source (ALT) while
// the point is on it. Such a point is not answered here; the caller lays the text
// out for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "LayoutTrace.h"
#include "RenderMarkup.h"

namespace htmlpopup {

class AnchorHitMap {
public:
    // Lays `text` out on `canvas` with `params` (a hit test: HitTestOnly or
    // MeasureOnly; X and Y are not used) and keeps its anchor tests.
    static AnchorHitMap Record(Canvas& canvas, const std::string& text,
                               const RenderMarkupParams& params);

    // The result and outputs of RenderMarkup with the recorded text and params and
    // the point (x, y), given `outputs` as the caller passes them; nothing when the
    // point is on an image that would change the layout.
    std::optional<bool> HitTest(int x, int y, RenderMarkupOutputs& outputs) const;

private:
    enum class Step { PassStarted, RunTested, ImageTested, AnchorOpened, AnchorClosed, HitRule };
    struct Test {
        Step What = Step::PassStarted;
        bool HasAlt = false;
        int Start = 0;  // RunTested, ImageTested; AnchorClosed: the number
        int Width = 0;  // RunTested, ImageTested; AnchorClosed: the text bottom
        int Height = 0;
        TRect Line;      // AnchorOpened: the anchor's start in Left and Top; HitRule: the band
                         // in Top and Bottom; AnchorClosed: Right is the anchor's right edge
        int Target = 0;  // index into targets_
    };
    class Recorder;

    std::vector<Test> tests_;
    std::vector<std::string> targets_;
    RenderMarkupOutputs outputs_;  // those no point changes
};

}  // namespace htmlpopup
