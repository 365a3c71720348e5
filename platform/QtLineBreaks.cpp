/*
 * Runs Qt's line boundary finder over the text as UTF-16 and maps each break back to its byte
 * offset in the UTF-8 input.
 */
#include "QtLineBreaks.h"

#include <QTextBoundaryFinder>

#include "Utf8Text.h"

namespace htmlpopup {

std::vector<size_t> QtLineBreaks::BreakOpportunities(std::string_view text) const {
    std::vector<size_t> breaks;
    std::vector<size_t> byteOffsets;
    const QString unicode = Utf8ToUnicode(text, &byteOffsets);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, unicode);
    // Ends at -1, when no boundary is left, or at the text's end, which is not reported.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < unicode.size();
         at = finder.toNextBoundary()) {
        if ((finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) != 0)
            breaks.push_back(byteOffsets[static_cast<size_t>(at)]);
    }
    return breaks;
}

}  // namespace htmlpopup
