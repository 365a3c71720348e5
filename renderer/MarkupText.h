// The markup still to be laid out, read from the front. Lines and chunks are taken
// off its front again and again, so it keeps an offset into the text instead of
// erasing (which would copy the rest each time), and it remembers where the next
// "<" and the next space lie so that finding a chunk does not rescan the rest of a
// long text for every word. Line breaks beyond spaces are asked for once for each
// stretch of text between tags.
#pragma once

#include <string>
#include <vector>

#include "LineBreakSource.h"

namespace htmlpopup {

class MarkupText {
public:
    explicit MarkupText(std::string text = {}) : text_(std::move(text)) {}

    bool Empty() const { return start_ >= text_.size(); }
    size_t Size() const { return text_.size() - start_; }
    // The byte at index i of what is left (i < Size()).
    char At(size_t i) const { return text_[start_ + i]; }
    std::string Front(size_t count) const { return text_.substr(start_, count); }
    // Appends the first `count` bytes of what is left to `out`, without a copy between.
    void AppendFront(std::string& out, size_t count) const { out.append(text_, start_, count); }
    std::string Rest() const { return text_.substr(start_); }

    // Index, in what is left, of the next "<", of the next space and of the next
    // ">"; npos when there is none.
    size_t NextTagStart() { return NextOf('<', tagCache_); }
    size_t NextSpace() { return NextOf(' ', spaceCache_); }
    size_t Find(char c) const;
    // Index, in what is left, of the next place before the next "<" where
    // `breaks` lets a line break and that does not follow a space; npos when
    // there is none.
    size_t NextBreak(const LineBreakSource& breaks);
    // Index of the count-th such place ahead (count from 1); npos when there are
    // fewer.
    size_t BreakAhead(const LineBreakSource& breaks, size_t count);

    void Skip(size_t count) { start_ = count >= Size() ? text_.size() : start_ + count; }
    void Clear() { start_ = text_.size(); }

private:
    size_t NextOf(char c, size_t& cache);

    std::string text_;
    size_t start_ = 0;
    size_t tagCache_ = std::string::npos - 1;  // absolute; npos - 1: not searched yet
    size_t spaceCache_ = std::string::npos - 1;
    // The breaks of the stretch that ends at breaksEnd_ (absolute, increasing),
    // and the first of them not yet passed.
    std::vector<size_t> breaks_;
    size_t nextBreak_ = 0;
    size_t breaksEnd_ = 0;
    bool breaksFound_ = false;
};

}  // namespace htmlpopup
