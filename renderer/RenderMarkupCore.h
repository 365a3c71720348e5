// The line engine: lays out one line of markup, and draws it unless the pass only
// measures. The entry runs it twice per line on the same starting state: a
// measuring pass that takes the line off the front of the markup, and a positioned
// pass on that line at its aligned place. Sharing this one routine keeps the two
// passes from drifting apart.
#pragma once

#include "MarkupText.h"
#include "RenderContext.h"

namespace htmlpopup {

// Takes one line off the front of `markup` into context.LineText, laying it out in
// lineRect and updating the per-line values of the context; draws it when
// measuringOnly is false.
void RenderMarkupCore(RenderContext& context, MarkupText& markup, const TRect& lineRect,
                      bool measuringOnly);

}  // namespace htmlpopup
