// The line breaks of the Unicode line-breaking rules, as Qt's
// QTextBoundaryFinder finds them, for the renderer's UTF-8 mode: between
// ideographs and kana, after a hyphen, and wherever else the rules let a line
// break (RenderMarkupParams::LineBreaks). The popup lays its text out again at
// every movement of the mouse, stretch for stretch the same: the breaks found
// for a text are remembered (a bounded table, emptied when it grows large), so
// that Qt is asked once. Used on one thread at a time.
#pragma once

#include <string>
#include <unordered_map>

#include "LineBreakSource.h"

namespace htmlpopup {

class QtLineBreaks : public LineBreakSource {
public:
    std::vector<size_t> BreakOpportunities(std::string_view text) const override;

private:
    static std::vector<size_t> FindBreaks(std::string_view text);

    mutable std::unordered_map<std::string, std::vector<size_t>> found_;
};

}  // namespace htmlpopup
