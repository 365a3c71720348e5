/*
 * Turns UTF-8 text into the byte offsets where a line may break: a lookup by the whole text comes
 * first, and a miss runs Qt's finder and stores the answer.
 */
#include "QtLineBreaks.h"

#include <QTextBoundaryFinder>

#include "Utf8Strings.h"

namespace htmlpopup {

namespace {
constexpr size_t kMaxRemembered = 2048;
}

std::vector<size_t> QtLineBreaks::BreakOpportunities(std::string_view text) const {
    const std::string key(text);
    if (const auto known = found_.find(key); known != found_.end()) return known->second;
    if (found_.size() >= kMaxRemembered) found_.clear();
    return found_.emplace(key, FindBreaks(text)).first->second;
}

std::vector<size_t> QtLineBreaks::FindBreaks(std::string_view text) {
    std::vector<size_t> breaks;
    std::vector<size_t> byteOffsets;
    const QString unicode = Utf8ToUnicode(text, &byteOffsets);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, unicode);
    // Neither end of the text is reported: the first step leaves 0, and the loop stops at the
    // length or at -1, so an empty text yields none.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < unicode.size();
         at = finder.toNextBoundary()) {
        if ((finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) != 0)
            breaks.push_back(byteOffsets[static_cast<size_t>(at)]);
    }
    return breaks;
}

}  // namespace htmlpopup
