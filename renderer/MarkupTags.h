// Reading a tag at the front of the markup: whether it opens or closes, which
// tag its leading letters name, and taking it off the line. The tags the markup
// knows are one table in MarkupTags.cpp (form, letters, handler); each family of
// tags has its handlers in a file of its own (text style, paragraph and list,
// anchors, images and backgrounds).
#pragma once

#include "MarkupText.h"
#include "RenderContext.h"

namespace htmlpopup {

// Runs the tag at the front of `markup`, if there is one and the line goes on, and
// takes it onto the line (a tag without ">" takes the rest of the markup with it).
void HandleTagAtFront(RenderContext& context, MarkupText& markup);

}  // namespace htmlpopup
