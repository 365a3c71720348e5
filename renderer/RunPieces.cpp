/*
 * Splits a run's text into pieces that are placed side by side: plain text, single underlined
 * characters and tab stops. The constructor walks the text once, collecting a span until a prefix
 * or tab ends it, and width_ is both the total so far and the left edge of the next piece.
 */
#include "RunPieces.h"

#include "Canvas.h"
#include "ClampedMath.h"

namespace htmlpopup {

namespace {

constexpr int kTabStopChars = 8;

}  // namespace

RunPieces::RunPieces(const std::string& text, unsigned flags, int averageCharWidth,
                     const MeasureText& measure, TextEncoding encoding) {
    const bool prefixes = (flags & TextFlag::NoPrefix) == 0;
    // Without a positive character width there are no tab stops, and a tab stays ordinary text.
    const bool tabs = (flags & TextFlag::ExpandTabs) != 0 && averageCharWidth > 0;
    std::string span;  // text not yet placed
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (prefixes && c == '&') {
            if (i + 1 >= text.size()) break;  // a trailing "&" shows nothing
            if (text[i + 1] == '&') {
                span += '&';
                i += 2;
                continue;
            }
            ++i;
            if (tabs && text[i] == '\t') continue;  // a tab stays a tab stop
            AddText(span, false, measure);
            // Takes the whole character, which may be several bytes; "a&bc" becomes "a", an
            // underlined "b" and "c".
            std::string underlined = text.substr(i, CharacterLength(text, i, encoding));
            i += underlined.size();
            AddText(underlined, true, measure);
        } else if (tabs && c == '\t') {
            AddText(span, false, measure);
            AddTabStop(averageCharWidth);
            ++i;
        } else {
            span += c;
            ++i;
        }
    }
    AddText(span, false, measure);
}

void RunPieces::AddText(std::string& span, bool underlined, const MeasureText& measure) {
    if (span.empty()) return;
    const int width = measure(span);
    pieces_.push_back(Piece{std::move(span), underlined, false, width_, width});
    width_ = ClampAdd(width_, width);
    // A moved-from string has no guaranteed content, and the constructor goes on filling this one.
    span.clear();
}

void RunPieces::AddTabStop(int averageCharWidth) {
    const int stop = NextTabStop(width_, averageCharWidth);
    pieces_.push_back(Piece{"\t", false, true, width_, stop - width_});
    width_ = stop;
}

// Prefix marks are gone here but tabs remain: "a&b&&" gives "ab&".
std::string RunPieces::Shown() const {
    std::string shown;
    for (const Piece& piece : pieces_) shown += piece.Text;
    return shown;
}

bool RunPieces::IsPlain(const std::string& text, unsigned flags) {
    if ((flags & TextFlag::NoPrefix) == 0 && text.find('&') != std::string::npos) return false;
    return (flags & TextFlag::ExpandTabs) == 0 || text.find('\t') == std::string::npos;
}

// A position already on a stop moves to the next one: with width 6 stops are 48 apart, so 47 gives
// 48 and 48 gives 96.
int RunPieces::NextTabStop(int x, int averageCharWidth) {
    const int tabWidth = ClampMul(kTabStopChars, averageCharWidth);
    if (tabWidth <= 0) return x;
    return ClampMul(x / tabWidth + 1, tabWidth);
}

}  // namespace htmlpopup
