// The Unicode line breaks Qt finds (QtLineBreaks), on their own and driving the
// layout on the fixed-metrics canvas in UTF-8: an 8-point character is 6 pixels
// wide whatever its script, and lines start at Rect.Left + 1.
#include <gtest/gtest.h>

#include <map>

#include "QtLineBreaks.h"
#include "renderer/RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

TEST(QtLineBreaks, GivesByteOffsetsOfBreaksInsideTheText) {
    const QtLineBreaks breaks;
    struct Case {
        std::string text;
        std::vector<size_t> offsets;
    };
    const Case cases[] = {
        {"\u65E5\u672C\u8A9E", {3, 6}},        // between ideographs
        {"\u65E5\u672C\u3002\u8A9E", {3, 9}},  // never before "。"
        {"well-known words", {5, 11}},         // after a hyphen and a space
        {"\U0001F600\U0001F600", {4}},         // surrogate pairs in Qt's string
        {"\xFF\xFE\u65E5\u672C", {2, 5}},      // invalid bytes count as one each
        {"hello", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(breaks.BreakOpportunities(c.text), c.offsets) << c.text;
}

// The run texts drawn, joined line by line.
std::vector<std::string> Lines(const Rendering& r) {
    std::map<int, std::string> byTop;
    for (const Record& run : r.Runs()) byTop[run.Rect.Top] += run.Text;
    std::vector<std::string> lines;
    for (const auto& [top, text] : byTop) lines.push_back(text);
    return lines;
}

TEST(QtLineBreaks, WrapWritingWithoutSpacesInUtf8) {
    const QtLineBreaks breaks;
    struct Case {
        TRect rect;
        std::string markup;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {Rect(0, 0, 31, 200),
         "\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E",
         {"\u65E5\u672C\u8A9E\u65E5", "\u672C\u8A9E"}},
        // "。" stays with the ideograph before it.
        {Rect(0, 0, 19, 200),
         "\u65E5\u672C\u8A9E\u3002\u65E5\u672C\u8A9E",
         {"\u65E5\u672C", "\u8A9E\u3002", "\u65E5\u672C", "\u8A9E"}},
        // Kana in bold, split by tags, still wraps between characters.
        {Rect(0, 0, 25, 200),
         "\u3053\u3093<b>\u306B\u3061\u306F</b>",
         {"\u3053\u3093\u306B", "\u3061\u306F"}},
        {Rect(0, 0, 43, 200), "well-known", {"well-", "known"}},
        {Rect(0, 0, 50, 200), "hello world", {"hello ", "world"}},
    };
    for (const Case& c : cases) {
        Rendering r(c.rect);
        r.Params.Encoding = TextEncoding::Utf8;
        r.Params.LineBreaks = &breaks;
        r.Render(c.markup);
        EXPECT_EQ(Lines(r), c.lines) << c.markup;
    }
}

TEST(QtLineBreaks, LeaveWindows1252LayoutAlone) {
    const QtLineBreaks breaks;
    for (const char* text : {"hello world, a well-known text", "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        Rendering with(Rect(0, 0, 43, 200));
        with.Params.LineBreaks = &breaks;
        with.Render(text);
        Rendering without(Rect(0, 0, 43, 200));
        without.Render(text);
        EXPECT_EQ(Lines(with), Lines(without)) << text;
        EXPECT_EQ(with.Outputs.MaxLineWidth, without.Outputs.MaxLineWidth) << text;
    }
}

}  // namespace
}  // namespace htmlpopup
