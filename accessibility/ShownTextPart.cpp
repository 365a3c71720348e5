/*
 * Converts a byte range of the laid-out text to Unicode and keeps, for each UTF-16 unit, the byte
 * it came from in the whole text. Questions by index go through that table to the layout's byte
 * positions, and answers from the layout come back through a binary search of it, so the table
 * must stay in ascending order.
 */
#include "ShownTextPart.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "LaidOutText.h"
#include "Utf8Strings.h"
#include "Windows1252Strings.h"

namespace htmlpopup {

ShownTextPart ShownTextPart::Whole(LaidOutText& laidOut) {
    return ShownTextPart(laidOut, 0, laidOut.ShownText().size());
}

ShownTextPart ShownTextPart::OfAnchor(LaidOutText& laidOut, int anchor) {
    size_t from = 0;
    size_t to = 0;
    bool found = false;
    for (const ShownCharacters::Run& run : laidOut.ShownRuns()) {
        // Text between two runs of the same anchor is included: runs at 4 (length 3) and 10
        // (length 2) give bytes 4 to 12.
        if (run.Anchor != anchor) continue;
        if (!found) from = run.Start;
        found = true;
        to = run.Start + run.Length;
    }
    return ShownTextPart(laidOut, from, to);
}

ShownTextPart::ShownTextPart(LaidOutText& laidOut, size_t from, size_t to) : laidOut_(&laidOut) {
    const std::string_view part = std::string_view(laidOut.ShownText()).substr(from, to - from);
    if (laidOut.Params().Encoding == TextEncoding::Utf8) {
        text_ = Utf8ToUnicode(part, &bytes_);
    } else {
        // One byte, one character, one unit.
        text_ = Windows1252ToUnicode(std::string(part));
        bytes_.resize(part.size() + 1);
        std::iota(bytes_.begin(), bytes_.end(), size_t{0});
    }
    // The table so far counts from the start of the part, while the layout counts from the start
    // of the whole text: entry 3 of a part at byte 20 becomes 23.
    for (size_t& byte : bytes_) byte += from;
    lineStarts_.push_back(0);
    for (size_t start : laidOut.ShownLineStarts()) {
        // A line starting at or before the part is already covered by the 0 entered above.
        if (start <= from || start >= to) continue;
        const auto unit = std::lower_bound(bytes_.begin(), bytes_.end(), start);
        lineStarts_.push_back(static_cast<int>(unit - bytes_.begin()));
    }
}

QRect ShownTextPart::CharacterRect(int index) const {
    if (index < 0 || index >= text_.size()) return QRect();
    const TRect box = laidOut_->CharacterBox(bytes_[static_cast<size_t>(index)]);
    return QRect(box.Left, box.Top, box.Width(), box.Height());
}

int ShownTextPart::IndexAt(const QPoint& point) const {
    const size_t byte = laidOut_->CharacterAt(point.x(), point.y());
    const auto last = bytes_.end() - 1;  // the end's entry
    const auto unit = std::lower_bound(bytes_.begin(), last, byte);
    // A byte outside the part matches no entry and gives -1. Where two units share a byte, the
    // first is returned.
    return unit != last && *unit == byte ? static_cast<int>(unit - bytes_.begin()) : -1;
}

void ShownTextPart::LineAround(int index, int* start, int* end) const {
    const int size = static_cast<int>(text_.size());
    if (index < 0 || index > size) {
        *start = *end = -1;
        return;
    }
    // The end of the text counts as its last character; an empty text gives 0, which still finds
    // the first line start.
    const int at = std::max(0, std::min(index, size - 1));
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at);
    *start = *(next - 1);
    *end = next != lineStarts_.end() ? *next : size;
}

}  // namespace htmlpopup
