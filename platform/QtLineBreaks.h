// The line breaks of the Unicode line-breaking rules, as Qt's
// QTextBoundaryFinder finds them, for the renderer's UTF-8 mode: between
// ideographs and kana, after a hyphen, and wherever else the rules let a line
// break (RenderMarkupParams::LineBreaks).
#pragma once

#include "LineBreakSource.h"

namespace htmlpopup {

class QtLineBreaks : public LineBreakSource {
public:
    std::vector<size_t> BreakOpportunities(std::string_view text) const override;
};

}  // namespace htmlpopup
