// Where one anchor of a text lies and what it reads, for those who present the
// anchors one by one (a screen reader's list of links). The text is drawn once
// with that anchor as the focus anchor on a canvas that passes everything on to
// the caller's canvas (so the layout is the one painting makes) and notes the
// focus frames drawn and the runs drawn inside them. Nothing is drawn on the
// caller's canvas that the same rendering would not draw.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "RenderMarkup.h"
#include "Types.h"

namespace htmlpopup {

struct AnchorOutline {
    // The anchor's target (found with a hit test on its images when it holds no
    // text); empty when the anchor is not in the text.
    std::string Target;
    // Its drawn text: the runs of a line joined, the lines by a space.
    std::string Text;
    // Its focus frames, one per line it is drawn on, in text order; none when the
    // anchor is not in the text.
    std::vector<TRect> Pieces;
};

// The outline of anchor `index` (counted from 0) of `text` laid out with
// `params` (their focus anchor, hit test and measuring settings are replaced).
AnchorOutline OutlineAnchor(Canvas& canvas, const std::string& text, RenderMarkupParams params,
                            int index);

}  // namespace htmlpopup
