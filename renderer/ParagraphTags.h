// Tags that shape lines rather than text: line breaks, horizontal rules,
// paragraphs (alignment, indent, background), list levels and list items with
// their bullets, and tabs to a position.
#pragma once

#include <string>

#include "RenderContext.h"

namespace htmlpopup {

// "<BR>": ends the line.
void BreakLine(RenderContext& context);
// "<HR>": ends the line; a drawing pass draws a black rule under it.
void DrawRule(RenderContext& context);

// The paragraph tag: ALIGN, INDENT and BGCOLOR; tag from "<" up to ">".
void HandleParagraphTag(RenderContext& context, const std::string& tag);
// "</P>": ends the line and the paragraph background.
void EndParagraph(RenderContext& context);

// "<LI>": a bullet; a second item in the same pass begins a new line.
void HandleListItem(RenderContext& context);
// "<UL>": one list level deeper.
void EnterListLevel(RenderContext& context);
// "</UL>": one list level up, or, outside any list, the end of underline.
void LeaveListLevel(RenderContext& context);

// The tab tag: moves on to the position of its "x" value, counted from Rect.Left.
void HandleTabTag(RenderContext& context, const std::string& tag);

}  // namespace htmlpopup
