// Where a UTF-8 text may break between lines by the Unicode line-breaking rules:
// between ideographs and kana, after a hyphen, and so on. The renderer breaks
// lines at spaces by itself; writing without spaces needs these rules, which
// the toolkit knows (qtcanvas/QtLineBreaks), so the layout asks through this
// interface and stays free of it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace htmlpopup {

class LineBreakSource {
public:
    virtual ~LineBreakSource() = default;
    // The byte offsets in `text` (UTF-8, invalid bytes standing for U+FFFD)
    // before which a line may break, in increasing order, each at the start of a
    // character; the start and the end of the text are not listed.
    virtual std::vector<size_t> BreakOpportunities(std::string_view text) const = 0;
};

}  // namespace htmlpopup
