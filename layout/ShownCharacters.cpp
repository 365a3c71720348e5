/*
 * Translates between byte offsets in the shown text and places on the canvas. Add collects the
 * drawn runs; Box then finds a run by offset and At finds one by point, and both rely on Edges for
 * the character positions inside it. The binary search needs runs added in ascending order of
 * Start. Runs hold offsets only and measured edges are kept, so every call must pass the same
 * shown text.
 */
#include "ShownCharacters.h"

#include <algorithm>
#include <string_view>

namespace htmlpopup {

namespace {

// Right and bottom are exclusive, so a point on the border between two adjoining runs belongs to
// the second alone.
bool Contains(const TRect& rect, int x, int y) {
    return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

}  // namespace

void ShownCharacters::Add(Run run, const TFont& font) {
    // Runs come in a few fonts, mostly in the font of the run before.
    if (!runs_.empty() && fonts_[runs_.back().Font] == font) {
        run.Font = runs_.back().Font;
    } else {
        const auto known = std::find(fonts_.begin(), fonts_.end(), font);
        // For a new font this is fonts_.size(), the very place push_back fills next; it is worked
        // out first because push_back may invalidate the iterator.
        run.Font = static_cast<unsigned>(known - fonts_.begin());
        if (known == fonts_.end()) fonts_.push_back(font);
    }
    runs_.push_back(run);
}

std::vector<size_t> ShownCharacters::LineStarts(const std::string& shown) const {
    std::vector<size_t> starts{0};
    int line = runs_.empty() ? 0 : runs_.front().Line;
    for (const Run& run : runs_) {
        // A change of line number catches wrapped lines, which need not have a line break in the
        // text.
        if (run.Line != line && run.Start > 0) starts.push_back(run.Start);
        line = run.Line;
    }
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1))
        if (at + 1 < shown.size()) starts.push_back(at + 1);
    // A line after a break is found twice: "ab\ncd" with runs at 0 and 3 gives 3 from the run and
    // 3 from the break, and one is dropped. A break at the very end starts no line.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

size_t ShownCharacters::RunAtOrBefore(size_t offset) const {
    // Finds the first run that starts after the offset, then steps back one: with runs at 0 and 5,
    // offset 3 gives run 0.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), offset,
                                        [](size_t at, const Run& run) { return at < run.Start; });
    if (after == runs_.begin()) return runs_.size();
    return static_cast<size_t>(after - runs_.begin()) - 1;
}

const std::vector<int>& ShownCharacters::Edges(const std::string& shown, size_t index,
                                               const Measuring& measuring) {
    if (edges_.size() < runs_.size()) edges_.resize(runs_.size());
    std::vector<int>& edges = edges_[index];
    // A measured run has at least its right edge, so an empty list means not measured yet.
    if (!edges.empty()) return edges;
    const Run& run = runs_[index];
    const std::string text = shown.substr(run.Start, run.Length);
    // The shown text has its "&" prefixes taken out already.
    const unsigned flags = run.Flags | TextFlag::NoPrefix;
    measuring([&](Canvas& canvas) {
        const TextEncoding encoding = canvas.Encoding();
        canvas.SetEncoding(encoding_);
        canvas.SetFont(fonts_[run.Font]);
        // Each edge comes from the width of all the text before the character, not from summed
        // single widths. A run at 10 whose prefixes measure 0, 6 and 11, with its right side at
        // 28, gets 10, 16, 21, 28: one edge more than characters.
        for (size_t at = 0; at < text.size(); at += CharacterLength(text, at, encoding_))
            edges.push_back(run.Rect.Left + canvas.MeasureRun(text.substr(0, at), flags).Width);
        canvas.SetEncoding(encoding);
    });
    edges.push_back(run.Rect.Right);
    return edges;
}

TRect ShownCharacters::Box(const std::string& shown, size_t offset, const Measuring& measuring) {
    const size_t index = RunAtOrBefore(offset);
    if (offset >= shown.size() || index == runs_.size()) return TRect{};
    const Run& run = runs_[index];
    if (offset >= run.Start + run.Length)
        return TRect{run.Rect.Right, run.Rect.Top, run.Rect.Right, run.Rect.Bottom};
    const std::vector<int>& edges = Edges(shown, index, measuring);
    // The run's own characters, as its edges count them: a byte that begins no
    // well-formed sequence in the run may begin one with the next run's bytes.
    const std::string_view text = std::string_view(shown).substr(run.Start, run.Length);
    size_t character = 0;
    // Stops at the character that covers the offset, even from its middle: with lengths 1, 2, 1
    // and a relative offset of 2, it stops at character 1.
    for (size_t at = 0, length = 0;; at += length, ++character) {
        length = CharacterLength(text, at, encoding_);
        if (at + length > offset - run.Start) break;
    }
    return TRect{edges[character], run.Rect.Top, std::max(edges[character], edges[character + 1]),
                 run.Rect.Bottom};
}

size_t ShownCharacters::At(const std::string& shown, int x, int y, const Measuring& measuring) {
    for (size_t index = 0; index < runs_.size(); ++index) {
        const Run& run = runs_[index];
        if (!Contains(run.Rect, x, y)) continue;
        const std::vector<int>& edges = Edges(shown, index, measuring);
        const std::string_view text = std::string_view(shown).substr(run.Start, run.Length);
        size_t at = 0;
        for (size_t character = 0; character + 1 < edges.size(); ++character) {
            // With edges 10, 16, 21, 28, an x of 18 falls to the second character. A run without
            // characters has a single edge, so the search moves on to the next run.
            if (x < edges[character + 1]) return run.Start + at;
            at += CharacterLength(text, at, encoding_);
        }
    }
    return std::string::npos;
}

}  // namespace htmlpopup
