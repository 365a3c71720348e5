#include "MarkupText.h"

namespace htmlpopup {

namespace {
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

}  // namespace htmlpopup
