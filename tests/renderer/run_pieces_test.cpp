// The rules of a run's text that every canvas follows: "&" prefixes and tab
// stops, split into pieces and placed with a canvas's width of a text (here 6
// pixels a byte, and an average character width of 6: tab stops every 48).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Canvas.h"
#include "RunPieces.h"

namespace htmlpopup {
namespace {

constexpr unsigned kRunFlags =
    TextFlag::Bottom | TextFlag::SingleLine | TextFlag::ExpandTabs | TextFlag::ExternalLeading;

int SixPerByte(const std::string& text) {
    return 6 * static_cast<int>(text.size());
}

// A piece written as text@x+width, "_" before an underlined one, "\t" for a stop.
std::string Describe(const RunPieces& run) {
    std::string out;
    for (const RunPieces::Piece& piece : run.Pieces()) {
        if (!out.empty()) out += " ";
        out += (piece.Underlined ? "_" : "") + piece.Text + "@" + std::to_string(piece.X) + "+" +
               std::to_string(piece.Width);
    }
    return out;
}

TEST(RunPieces, SplitsARunIntoTextUnderlinedCharactersAndTabStops) {
    struct Case {
        const char* text;
        unsigned flags;
        const char* pieces;
        int width;
    };
    const Case cases[] = {
        {"plain words", kRunFlags, "plain words@0+66", 66},
        {"a&&b", kRunFlags, "a&b@0+18", 18},  // "&&" shows one "&", in the same span
        {"&ab", kRunFlags, "_a@0+6 b@6+6", 12},
        {"a&bc", kRunFlags, "a@0+6 _b@6+6 c@12+6", 18},
        {"ab&", kRunFlags, "ab@0+12", 12},  // a trailing "&" shows nothing
        {"&", kRunFlags, "", 0},
        {"&&&", kRunFlags, "&@0+6", 6},
        {"a&&&b", kRunFlags, "a&@0+12 _b@12+6", 18},
        {"a&b", kRunFlags | TextFlag::NoPrefix, "a&b@0+18", 18},
        {"\tx", kRunFlags, "\t@0+48 x@48+6", 54},
        {"abcdefghi\tx", kRunFlags, "abcdefghi@0+54 \t@54+42 x@96+6", 102},
        {"ab\t\t", kRunFlags, "ab@0+12 \t@12+36 \t@48+48", 96},
        {"x&\ty", kRunFlags, "x@0+6 \t@6+42 y@48+6", 54},  // a tab stays a tab stop
        {"\tx", kRunFlags & ~TextFlag::ExpandTabs, "\tx@0+12", 12},
        {"x&\ty", kRunFlags & ~TextFlag::ExpandTabs, "x@0+6 _\t@6+6 y@12+6", 18},
        {"", kRunFlags, "", 0},
    };
    for (const Case& c : cases) {
        const RunPieces run(c.text, c.flags, 6, SixPerByte);
        EXPECT_EQ(Describe(run), c.pieces) << c.text;
        EXPECT_EQ(run.Width(), c.width) << c.text;
    }
    // Without an average character width there are no stops: a tab is text.
    EXPECT_EQ(Describe(RunPieces("\tx", kRunFlags, 0, SixPerByte)), "\tx@0+12");
    EXPECT_EQ(RunPieces("a&&b\tc&d", kRunFlags, 6, SixPerByte).Shown(), "a&b\tcd");
}

TEST(RunPieces, PlainRunsAndTabStopsAtTheEndsOfInt) {
    EXPECT_TRUE(RunPieces::IsPlain("words and spaces", kRunFlags));
    EXPECT_FALSE(RunPieces::IsPlain("a&b", kRunFlags));
    EXPECT_TRUE(RunPieces::IsPlain("a&b", kRunFlags | TextFlag::NoPrefix));
    EXPECT_FALSE(RunPieces::IsPlain("a\tb", kRunFlags));
    EXPECT_TRUE(RunPieces::IsPlain("a\tb", kRunFlags & ~TextFlag::ExpandTabs));

    EXPECT_EQ(RunPieces::NextTabStop(0, 6), 48);
    EXPECT_EQ(RunPieces::NextTabStop(47, 6), 48);
    EXPECT_EQ(RunPieces::NextTabStop(48, 6), 96);
    EXPECT_EQ(RunPieces::NextTabStop(5, 0), 5);
    EXPECT_EQ(RunPieces::NextTabStop(INT_MAX - 1, 6), INT_MAX);
    EXPECT_EQ(RunPieces::NextTabStop(0, INT_MAX), INT_MAX);
    // Pieces wider than int can count end the run at the largest int.
    const RunPieces huge("ab\tc", kRunFlags, 6, [](const std::string&) { return INT_MAX - 1; });
    EXPECT_EQ(huge.Width(), INT_MAX);
}

}  // namespace
}  // namespace htmlpopup
