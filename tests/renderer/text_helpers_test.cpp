/*
 * Checks the text helpers mostly through tables of input and expected result, positions counting
 * from 1 with 0 for not found. The two functions that replace character references are also held
 * against slow models written here, which apply the replacements sweep by sweep. RandomMarkup
 * feeds both sides the same text, so a difference shows where the single pass departs from the
 * sweeps.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ColorValues.h"
#include "TextHelpers.h"
#include "TextPreparation.h"

namespace htmlpopup {
namespace {

TEST(PosNoCase, FindsWithoutLetterCase) {
    struct Case {
        const char* sub;
        const char* text;
        int expected;
    };
    // An empty search text gives 0, the same as no match. "\xE4" is found at 2, not 1, because the
    // "\xC4" before it is outside ASCII and so not folded onto it.
    const Case cases[] = {
        {"<sub>", "<SUB>x", 1}, {"x", "ND X=\"20\"", 4}, {"", "abc", 0}, {"abcd", "abc", 0},
        {"c", "abc", 3},        {"\xE4", "\xC4\xE4", 2},  // only ASCII folds
        {"Q", "abc", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PosNoCase(c.sub, c.text), c.expected) << c.sub;
}

TEST(PosAndStore, StoresTheCaseSensitivePosition) {
    // Starts at a value no search gives, so the checks prove that both a hit and a miss write the
    // position.
    int position = -7;
    EXPECT_EQ(PosAndStore("b", "abcb", position), 2);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(PosAndStore("B", "abcb", position), 0);
    EXPECT_EQ(position, 0);
}

TEST(IntParse, ReadsWhatItCan) {
    struct Case {
        std::string text;
        int expected;
    };
    // Reading stops at the first character that does not fit and keeps what came before, so "12ab"
    // gives 12. Hex digits may fill all 32 bits, which is why "$FFFFFFFF" is -1.
    const Case cases[] = {
        {"12", 12},
        {"3\"", 3},
        {"-2", -2},
        {"-2\"", 2},  // the sign counts only when the whole text was read
        {"$1F", 31},
        {"0x1f", 31},
        {"X10", 16},
        {"abc", 0},
        {"", 0},
        {"  42", 42},
        {"+7", 7},
        {"12ab", 12},
        {"2147483647", 2147483647},
        {"21474836479", 2147483647},  // stops at the digit that would overflow
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"-", 0},
        {"$", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IntParse(c.text), c.expected) << c.text;
}

TEST(TryIntParse, AcceptsOnlyAWholeNumber) {
    int value = 0;
    EXPECT_TRUE(TryIntParse("80", value));
    EXPECT_EQ(value, 80);
    EXPECT_TRUE(TryIntParse("-5", value));
    EXPECT_EQ(value, -5);
    EXPECT_TRUE(TryIntParse(" $10", value));
    EXPECT_EQ(value, 16);
    // Leading spaces pass but a trailing one fails, and a number too large for int is refused
    // where IntParse would keep the digits that fit.
    for (const char* bad : {"", "8a", "80 ", "-", "x", "99999999999"})
        EXPECT_FALSE(TryIntParse(bad, value)) << bad;
}

// The second argument is an index from 0: the first value's closing quote is at 9, so a search
// from 10 meets the quotes around X next.
TEST(QuotedValue, TakesTheFirstTwoQuotes) {
    EXPECT_EQ(QuotedValue("SRC=\"INFO\" ALT=\"X\""), "INFO");
    EXPECT_EQ(QuotedValue("SRC=\"INFO\" ALT=\"X\"", 10), "X");
    EXPECT_EQ(QuotedValue("SRC=INFO ALT=\"X\""), "X");  // the next quoted value
    EXPECT_EQ(QuotedValue("SRC=INFO"), "");
    EXPECT_EQ(QuotedValue("SRC=\"INFO"), "");  // no closing quote
    EXPECT_EQ(QuotedValue("\"a\"", 99), "");
}

TEST(ColorByName, LooksUpLowerCaseNames) {
    struct Case {
        const char* name;
        TColor expected;
    };
    // Red is the lowest byte, so "clred" is 0x0000FF. An unknown name gives 0, which is also
    // black, so the result alone cannot tell them apart.
    const Case cases[] = {
        {"clred", 0x0000FF},
        {"clblack", 0},
        {"clinfobk", 0x80000018},
        {"clRed", 0},
        {"red", 0},
        {"clmaroon", 0x000080},
        {"cl3ddkshadow", 0x80000015},
        {"clbackground", 0x80000001},
        {"clteal", 0x808000},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorByName(c.name), c.expected) << c.name;
}

TEST(HexColor, ReadsRedGreenBlue) {
    EXPECT_EQ(HexColor("#FF0000"), 0x0000FFu);
    EXPECT_EQ(HexColor("#0000FF"), 0xFF0000u);
    EXPECT_EQ(HexColor("#12"), 0x000012u);
    EXPECT_EQ(HexColor("#123"), 0x000012u);  // a pair missing its second digit counts 0
    EXPECT_EQ(HexColor(""), 0u);
    EXPECT_EQ(HexByte("1A"), 26);
    // A lower-case "a" counts as 'a' - 'A' + 10 = 42, and 42 * 16 = 672, or 0x2A0: in a colour the
    // 2 lands in green.
    EXPECT_EQ(HexByte("a0"), 672);  // unchecked: spills into the next byte
    EXPECT_EQ(HexByte("F"), 0);
    EXPECT_EQ(HexColor("#a00000"), 672u);
    EXPECT_EQ(ColorValue("#00FF00"), 0x00FF00u);
    EXPECT_EQ(ColorValue("CLRED"), clRed);
}

TEST(ReplaceFirstNoCase, ReplacesTheFirstOccurrenceOnly) {
    std::string text = "x &AMP; y &amp; z";
    EXPECT_TRUE(ReplaceFirstNoCase("&amp;", "&&", text));
    EXPECT_EQ(text, "x && y &amp; z");
    EXPECT_FALSE(ReplaceFirstNoCase("&quot;", "\"", text));
    EXPECT_EQ(text, "x && y &amp; z");
}

// Only the "<" of the first "<#" and the ">" after it go; the "<" goes even when no ">" follows.
TEST(TextPreparation, UnwrapsTheFirstHashMarker) {
    EXPECT_EQ(UnwrapHashTag("a<#b>c"), "a#bc");
    EXPECT_EQ(UnwrapHashTag("a<#b"), "a#b");
    EXPECT_EQ(UnwrapHashTag("a<#b>c<#d>e"), "a#bc<#d>e");
    EXPECT_EQ(UnwrapHashTag("a<b>c"), "a<b>c");
}

// Each "\r" becomes the break and each "\n" vanishes, so "\r\n" gives one break and a lone "\n"
// joins its neighbours.
TEST(TextPreparation, FlattensLineBreaks) {
    EXPECT_EQ(FlattenLineBreaks("a\r\nb\nc\rd", true), "a<BR>bc<BR>d");
    EXPECT_EQ(FlattenLineBreaks("a\r\nb\nc\rd", false), "abcd");
}

TEST(TextPreparation, ReplacesEntryReferences) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A replacement can complete another reference: "&amp;amp;" becomes "&&amp;", whose second "&"
    // starts a new "&amp;", giving "&&&".
    const Case cases[] = {
        {"&amp;amp;", "&&&"},
        {"x &copy; y &copy; z", "x \xA9 y \xA9 z"},
        {"&AMP;", "&&"},
        {"&Amp;", "&&"},
        {"&amp;quot;", "&\""},
        {"&quot;&sect;&permil;&reg;&para;&trade;&euro;", "\"\xA7\x89\xAE\xB6\x99\x80"},
        {"&nbsp;&lt;&gt;", "&nbsp;&lt;&gt;"},  // the core's references stay
        {"no ampersand", "no ampersand"},
        {"&&amp;&", "&&&&"},
        {"&am", "&am"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceCharacterReferences(c.text), c.expected) << c.text;
}

// The sweeps as they are described: each sweep replaces the first occurrence of
// every reference in table order, until a sweep replaces nothing.
std::string SweepReferences(std::string text) {
    static const char* const kTable[][2] = {
        {"&amp;", "&&"},      {"&quot;", "\""},    {"&sect;", "\xA7"},
        {"&permil;", "\x89"}, {"&reg;", "\xAE"},   {"&copy;", "\xA9"},
        {"&para;", "\xB6"},   {"&trade;", "\x99"}, {"&euro;", "\x80"},
    };
    if (text.find('&') == std::string::npos) return text;
    bool replaced = true;
    // Ends because every replacement is shorter than its reference.
    while (replaced) {
        replaced = false;
        // "|=" still calls the function once replaced is true; a short-circuiting "||" would skip
        // the rest of the table.
        for (const auto& entry : kTable) replaced |= ReplaceFirstNoCase(entry[0], entry[1], text);
    }
    return text;
}

std::string SweepRunReferences(std::string run) {
    static const char* const kTable[][2] = {{"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}};
    // The loop condition is case-sensitive but the replacement is not, so upper-case forms ahead
    // of a lower-case one are replaced too, and those after the last one stay.
    for (const auto& entry : kTable)
        while (run.find(entry[0]) != std::string::npos) ReplaceFirstNoCase(entry[0], entry[1], run);
    return run;
}

std::string RandomMarkup(std::mt19937& random, const std::vector<std::string>& pieces) {
    // The upper bound is inclusive, and pieces must not be empty, or size() - 1 would wrap around.
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    std::string text;
    for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
    return text;
}

TEST(TextPreparation, OnePassGivesWhatTheSweepsGive) {
    std::mt19937 random(20240611);
    // Fragments such as "&", "a" and "mp;" join into references only when they land side by side,
    // which reaches the cases where a replacement completes the next reference. The fixed seed
    // makes a failure repeatable.
    const std::vector<std::string> pieces = {"&",      "amp;",   "AMP;",  "&amp;", "quot;",
                                             "&QuOt;", "copy;",  "&copy", ";",     "x",
                                             "a",      "&euro;", "mp;"};
    for (int i = 0; i < 4000; ++i) {
        const std::string text = RandomMarkup(random, pieces);
        ASSERT_EQ(ReplaceCharacterReferences(text), SweepReferences(text)) << text;
    }
}

TEST(TextPreparation, RunReferencesUpToTheLastLowerCaseForm) {
    EXPECT_EQ(ReplaceRunReferences("&NBSP;"), "&NBSP;");
    EXPECT_EQ(ReplaceRunReferences("&NBSP;x&nbsp;"), " x ");
    EXPECT_EQ(ReplaceRunReferences("&nbsp;x&NBSP;"), " x&NBSP;");
    EXPECT_EQ(ReplaceRunReferences("&lt;B&gt;"), "<B>");
    std::mt19937 random(7);
    const std::vector<std::string> pieces = {"&",    "nbsp;", "&nbsp;", "&NBSP;", "&lt;", "&LT;",
                                             "&gt;", "&Gt;",  "lt;",    "x",      " "};
    for (int i = 0; i < 4000; ++i) {
        const std::string run = RandomMarkup(random, pieces);
        ASSERT_EQ(ReplaceRunReferences(run), SweepRunReferences(run)) << run;
    }
}

}  // namespace
}  // namespace htmlpopup
