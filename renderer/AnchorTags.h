// Anchors: the anchor tag and its closing tag, the hover decoration, the focus
// rectangle and the tests that find whether the point lies on an anchor. The line
// core calls these at fixed points of a pass; the entry turns OnAnchorText and
// OnAnchorImage into its result.
#pragma once

#include <string>

#include "RenderContext.h"

namespace htmlpopup {

// The opening anchor tag; tagText from "<" up to and including ">".
void OpenAnchor(RenderContext& context, const std::string& tagText);
void CloseAnchor(RenderContext& context);

// Whether the anchor with the current number is underlined and takes the hover
// colours: every anchor without Hover, only the hovered one with it.
bool AnchorDecorated(const RenderContext& context);

// Measuring passes: a text run of width runWidth laid out from LineWidth.
void TestTextRunAnchor(RenderContext& context, int runWidth);

// Both passes: an image of width x height laid out from LineWidth and the line's
// top; a hit sets OnAnchorImage, AnchorAtPoint and ImageAtPoint (= ImageCounter).
void TestImageAnchor(RenderContext& context, int width, int height);

// Drawing passes, after a run drawn inside an anchor: notes the focus anchor target.
void NoteFocusAnchorTarget(RenderContext& context);

// Drawing passes, at the end of the pass: frames the part of the anchor on this
// line when the anchor goes on to the next one (drawn for the focus anchor, told
// to the trace for any).
void CloseFramesAtLineEnd(RenderContext& context);

}  // namespace htmlpopup
