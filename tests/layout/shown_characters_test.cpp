// Where a laid-out text's shown characters are drawn, on the fixed-metrics canvas
// (every character of the default font 6 pixels wide, a line 13 pixels high,
// lines starting one pixel in): the box of each character, the character at a
// point, where the drawn lines start, and that a run's characters are measured
// once, when first asked for, without laying the text out again.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "LaidOutText.h"
#include "renderer/RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

// Lays short markup out on a canvas with fixed metrics and checks the positions by plain
// arithmetic. Laid builds the text, and a table of cases goes through one parameterized test that
// asks for a character's box and then for the character at the middle of that box. Separate tests
// cover offsets inside a character, the properties of runs and the number of measurings. Offsets
// count bytes of the shown text, not of the markup and not characters.
const TRect kEverywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// A count is taken through measurings whenever the text asks for a canvas. That can happen long
// after this returns, so the counter has to outlive the text.
LaidOutText Laid(const std::string& text, int width, TextEncoding encoding,
                 int* measurings = nullptr) {
    RenderMarkupParams params;
    params.Rect = Rect(0, 0, width, 100);
    params.Encoding = encoding;
    return LaidOutText(text, params, TFont(), kEverywhere, [measurings](const auto& use) {
        if (measurings != nullptr) ++*measurings;
        FixedMetricsCanvas measuring;
        use(measuring);
    });
}

// One row of the table. The name also becomes part of the test's name, with everything but letters
// and digits dropped, so two names must still differ after that.
struct CharactersCase {
    const char* name;
    std::string text;
    int width;
    TextEncoding encoding;
    std::string shown;
    std::vector<size_t> lineStarts;
    // The box of the character at each offset of the shown text where one starts.
    std::vector<std::pair<size_t, TRect>> boxes;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// CharactersCase. It then prints the name in place of the object's bytes.
void PrintTo(const CharactersCase& c, std::ostream* out) {
    *out << c.name;
}

class ShownCharactersTest : public ::testing::TestWithParam<CharactersCase> {};

TEST_P(ShownCharactersTest, GivesEachCharacterItsBoxAndFindsItAtItsCentre) {
    const CharactersCase& c = GetParam();
    LaidOutText laidOut = Laid(c.text, c.width, c.encoding);
    // Stops on a difference, since the offsets below would point at other characters.
    ASSERT_EQ(laidOut.ShownText(), c.shown);
    EXPECT_EQ(laidOut.ShownLineStarts(), c.lineStarts);
    for (const auto& [offset, box] : c.boxes) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(laidOut.CharacterBox(offset), box);
        // An empty box belongs to a line break, which no run draws. For the box at 19 the point
        // tried is x 19, where the last character, 13 to 19, has already ended, so nothing is
        // found.
        const bool drawn = box.Width() > 0;
        const size_t found =
            laidOut.CharacterAt(box.Left + box.Width() / 2, box.Top + box.Height() / 2);
        EXPECT_EQ(found, drawn ? offset : std::string::npos);
    }
    EXPECT_EQ(laidOut.CharacterBox(c.shown.size()), TRect{}) << "past the end";
}

// Character n of a line starts at 1 + 6n, so offset 4 gives 25 to 31. In the wrapped case the
// space at offset 5 ends at 37, within the width of 40, but "ef" would reach 49; it starts the
// second line at offset 6, 13 pixels down.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownCharactersTest,
    ::testing::ValuesIn(std::vector<CharactersCase>{
        {"one line of two runs",
         "ab <b>cd</b>",
         200,
         TextEncoding::Windows1252,
         "ab cd",
         {0},
         {{0, Rect(1, 0, 7, 13)},
          {1, Rect(7, 0, 13, 13)},
          {2, Rect(13, 0, 19, 13)},
          {3, Rect(19, 0, 25, 13)},
          {4, Rect(25, 0, 31, 13)}}},
        {"wrapped: the space at the wrap ends the first line",
         "ab cd ef gh",
         40,
         TextEncoding::Windows1252,
         "ab cd ef gh",
         {0, 6},
         {{4, Rect(25, 0, 31, 13)},
          {5, Rect(31, 0, 37, 13)},
          {6, Rect(1, 13, 7, 26)},
          {10, Rect(25, 13, 31, 26)}}},
        {"line breaks: drawn by no run, an empty box where the line ends",
         "one<br><br>two",
         200,
         TextEncoding::Windows1252,
         "one\n\ntwo",
         {0, 4, 5},
         {{2, Rect(13, 0, 19, 13)},
          {3, Rect(19, 0, 19, 13)},
          {4, Rect(19, 0, 19, 13)},
          {5, Rect(1, 26, 7, 39)}}},
        {"prefixes: one character for \"&&\", none for the \"&\" before a letter",
         "a&&b &x",
         200,
         TextEncoding::Windows1252,
         "a&b x",
         {0},
         {{1, Rect(7, 0, 13, 13)}, {2, Rect(13, 0, 19, 13)}, {4, Rect(25, 0, 31, 13)}}},
        {"UTF-8: a character of two bytes and one of three",
         "\xC3\xA9t\xE2\x82\xAC",
         200,
         TextEncoding::Utf8,
         "\xC3\xA9t\xE2\x82\xAC",
         {0},
         {{0, Rect(1, 0, 7, 13)}, {2, Rect(7, 0, 13, 13)}, {3, Rect(13, 0, 19, 13)}}},
        {"UTF-8: a sequence a tag splits is a character in each run, as drawn",
         "\xC3<b>\xA9</b>",
         200,
         TextEncoding::Utf8,
         "\xC3\xA9",
         {0},
         {{0, Rect(1, 0, 7, 13)}, {1, Rect(7, 0, 13, 13)}}},
    }),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores. The cast is needed because
        // isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(ShownCharacters, AnOffsetInsideACharacterGivesThatCharactersBox) {
    LaidOutText laidOut = Laid("\xC3\xA9t\xE2\x82\xAC", 200, TextEncoding::Utf8);
    // Offset 1 is the second byte of the first character; 4 and 5 are the later bytes of the one
    // that starts at 3.
    const struct {
        size_t offset;
        TRect box;
    } cases[] = {{1, Rect(1, 0, 7, 13)}, {4, Rect(13, 0, 19, 13)}, {5, Rect(13, 0, 19, 13)}};
    for (const auto& c : cases) EXPECT_EQ(laidOut.CharacterBox(c.offset), c.box) << c.offset;
}

TEST(ShownCharacters, TellsEachRunsLineAnchorAndFont) {
    // At width 34 "cd" ends at 31 and "ef" no longer fits. The space stays on the first line, so
    // the text after the bold part becomes two runs, at 5 and 6.
    LaidOutText laidOut = Laid("ab <a href=\"t\"><b>cd</b> ef</a>", 34, TextEncoding::Windows1252);
    ASSERT_EQ(laidOut.ShownText(), "ab cd ef");
    const std::vector<ShownCharacters::Run>& runs = laidOut.ShownRuns();
    // Runs of one font share it: the plain text, the bold link text, the plain link text.
    struct Expected {
        size_t start;
        size_t length;
        int line;
        int anchor;
        int font;
    };
    const std::vector<Expected> expected = {
        {0, 3, 0, -1, 0}, {3, 2, 0, 0, 1}, {5, 1, 0, 0, 2}, {6, 2, 1, 0, 2}};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].Start, expected[i].start);
        EXPECT_EQ(runs[i].Length, expected[i].length);
        EXPECT_EQ(runs[i].Line, expected[i].line);
        EXPECT_EQ(runs[i].Anchor, expected[i].anchor);
        // The font numbers are labels of this table: two runs must have equal fonts exactly when
        // their labels are equal.
        for (size_t j = 0; j < i; ++j)
            EXPECT_EQ(runs[i].Font == runs[j].Font, expected[i].font == expected[j].font) << j;
    }
    // Two lines of 13 pixels end at 26, so 30 is below them. On the second line "ef" covers 1 to
    // 13, so 33 is to its right.
    EXPECT_EQ(laidOut.CharacterAt(3, 30), std::string::npos) << "below the lines";
    EXPECT_EQ(laidOut.CharacterAt(33, 20), std::string::npos) << "right of the second line";
}

TEST(ShownCharacters, MeasuresARunOnceWhenFirstAskedAndNeverLaysOutAgain) {
    int measurings = 0;
    LaidOutText laidOut = Laid("ab <b>cd</b> ef", 200, TextEncoding::Windows1252, &measurings);
    laidOut.ShownText();
    laidOut.ShownRuns();
    laidOut.ShownLineStarts();
    // Taken after the first three questions, so that measuring done for the layout itself is not
    // counted below.
    const int afterLayout = measurings;
    const std::uint64_t layouts = RenderMarkupCalls();
    // Offsets 0 and 1 lie in the run "ab ", so the second question is answered from the first
    // one's measuring.
    laidOut.CharacterBox(0);
    laidOut.CharacterBox(1);
    EXPECT_EQ(measurings, afterLayout + 1) << "the first run, once";
    // Offset 4 is in the bold run, which is measured now. The point 4, 5 falls in the first
    // character, whose run is known already. The last run is not asked for and adds nothing.
    laidOut.CharacterBox(4);
    laidOut.CharacterAt(4, 5);
    EXPECT_EQ(measurings, afterLayout + 2) << "and the second";
    EXPECT_EQ(RenderMarkupCalls(), layouts);
}

}  // namespace
}  // namespace htmlpopup
