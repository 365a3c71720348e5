// Inline images and page backgrounds: the two tags of the markup that put pictures
// on the canvas. The line core calls them when it meets an opening image tag or an
// opening page background tag; they place the image in the line (or paint the page)
// through the render context.
#pragma once

#include <string>

#include "RenderContext.h"

namespace htmlpopup {

// The inline image tag; tagText runs from "<" up to and including the first ">"
// (or to the end of the markup when there is none).
void HandleImageTag(RenderContext& context, const std::string& tagText);

// The page background tag; tagText as for HandleImageTag.
void HandleBackgroundTag(RenderContext& context, const std::string& tagText);

}  // namespace htmlpopup
