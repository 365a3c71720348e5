/*
 * Answers where the next tag, space or break place lies ahead of a front that moves only forward.
 * Found positions are stored as offsets into the whole text and become distances from start_ on
 * return, so moving the front does not spoil them.
 */
#include "MarkupText.h"

#include <string_view>

namespace htmlpopup {

namespace {
// Must equal the value both caches start with in the class; no real position gets this large.
constexpr size_t kNotSearched = std::string::npos - 1;
}

size_t MarkupText::NextOf(char c, size_t& cache) {
    // The text never changes, so a position found stays right until the front
    // passes it; npos (none left) stays right for good.
    if (cache == kNotSearched || (cache != std::string::npos && cache < start_))
        cache = text_.find(c, start_);
    return cache == std::string::npos ? std::string::npos : cache - start_;
}

size_t MarkupText::Find(char c) const {
    const size_t found = text_.find(c, start_);
    return found == std::string::npos ? std::string::npos : found - start_;
}

size_t MarkupText::NextBreak(const LineBreakSource& breaks) {
    if (!breaksFound_ || start_ >= breaksEnd_) {
        // A new stretch: from here to the next "<".
        const size_t tag = NextTagStart();
        breaksEnd_ = tag == std::string::npos ? text_.size() : start_ + tag;
        breaksFound_ = true;
        breaks_.clear();
        nextBreak_ = 0;
        // With the front on a "<" the stretch is empty and breaksEnd_ equals start_, so the next
        // call gathers again.
        if (breaksEnd_ > start_) {
            const std::string_view stretch(text_.data() + start_, breaksEnd_ - start_);
            for (size_t at : breaks.BreakOpportunities(stretch))
                if (at > 0 && at < stretch.size() && stretch[at - 1] != ' ')
                    breaks_.push_back(start_ + at);
        }
    }
    while (nextBreak_ < breaks_.size() && breaks_[nextBreak_] <= start_) ++nextBreak_;
    return nextBreak_ < breaks_.size() ? breaks_[nextBreak_] - start_ : std::string::npos;
}

size_t MarkupText::BreakAhead(const LineBreakSource& breaks, size_t count) {
    if (count == 0 || NextBreak(breaks) == std::string::npos) return std::string::npos;
    // NextBreak has just moved nextBreak_ past the front: with breaks_ 4, 7, 9 and start_ 5, count
    // 2 gives index 2 and returns 4.
    const size_t index = nextBreak_ + count - 1;
    return index < breaks_.size() ? breaks_[index] - start_ : std::string::npos;
}

}  // namespace htmlpopup
