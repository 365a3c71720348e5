// Line layout on the fixed-metrics canvas: where lines break, how references, line
// ends and the hash marker come out, alignment, metrics and what the entry gives
// back. An 8-point character is 6 pixels wide and 13 high; lines start at
// Rect.Left + 1.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

struct LineCase {
    const char* name;
    TRect rect;
    bool wordWrap;
    std::string text;
    std::vector<std::string> runs;  // the runs drawn, in order
    std::vector<int> runLefts;
    std::vector<int> runBottoms;
    int maxLineWidth;
    int totalHeight;
};

class LineBreaking : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineBreaking, PlacesRunsAndMeasuresLines) {
    const LineCase& c = GetParam();
    Rendering r(c.rect);
    r.Params.WordWrap = c.wordWrap;
    r.Render(c.text);
    ASSERT_EQ(r.RunTexts(), c.runs);
    for (size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(r.Runs()[i].Rect.Left, c.runLefts[i]) << c.runs[i];
        EXPECT_EQ(r.Runs()[i].Rect.Bottom, c.runBottoms[i]) << c.runs[i];
        EXPECT_EQ(r.Runs()[i].Rect.Right, c.rect.Right) << c.runs[i];
    }
    EXPECT_EQ(r.Outputs.MaxLineWidth, c.maxLineWidth);
    EXPECT_EQ(r.Outputs.TotalHeight, c.totalHeight);
    EXPECT_FALSE(r.Result);
}

const LineCase kLineCases[] = {
    // 'hello ' (36) fits in 39, 'world' would make 66: next line; the trailing
    // space takes no room.
    {"WrapsAfterASpace",
     Rect(0, 0, 40, 100),
     true,
     "hello world",
     {"hello ", "world"},
     {1, 1},
     {13, 26},
     30,
     26},
    // 'lo ' goes on with 'hel' although 36 passes 30: a word that tags split.
    {"KeepsAWordThatTagsSplit",
     Rect(0, 0, 32, 100),
     true,
     "<B>hel</B>lo world",
     {"hel", "lo ", "world"},
     {1, 19, 1},
     {13, 13, 26},
     30,
     26},
    // A word wider than the line is placed where it comes; the next one wraps.
    {"PlacesAWordWiderThanTheLine",
     Rect(0, 0, 31, 100),
     true,
     "ab verylongword cd",
     {"ab ", "verylongword ", "cd"},
     {1, 19, 1},
     {13, 13, 26},
     90,
     26},
    // Several spaces are one-space chunks, also at the start of a line.
    {"SpacesAreChunks",
     Rect(0, 0, 200, 100),
     true,
     "a  b",
     {"a ", " ", "b"},
     {1, 13, 19},
     {13, 13, 13},
     24,
     13},
    {"NonBreakingSpaceJoins",
     Rect(0, 0, 26, 100),
     true,
     "xx a&nbsp;b",
     {"xx ", "a b"},
     {1, 1},
     {13, 26},
     18,
     26},
    {"EscapedBracketsAreText",
     Rect(0, 0, 200, 100),
     true,
     "&lt;B&gt;x",
     {"<B>x"},
     {1},
     {13},
     24,
     13},
    // Three ampersands show as one "&" and a prefix.
    {"EntryReferences", Rect(0, 0, 200, 100), true, "&amp;amp;", {"&&&"}, {1}, {13}, 6, 13},
    {"BothCopyrightSigns",
     Rect(0, 0, 200, 100),
     true,
     "x&copy;y&copy;z",
     {"x\xA9y\xA9z"},
     {1},
     {13},
     30,
     13},
    {"CapitalReference", Rect(0, 0, 200, 100), true, "&AMP;", {"&&"}, {1}, {13}, 6, 13},
    {"CapitalNbspStaysText", Rect(0, 0, 200, 100), true, "&NBSP;", {"&NBSP;"}, {1}, {13}, 30, 13},
    {"NbspUpToTheLastLowerCaseForm",
     Rect(0, 0, 200, 100),
     true,
     "&NBSP;x&nbsp;",
     {" x "},
     {1},
     {13},
     12,
     13},
    // Only the first marker is unwrapped; the second is an unlisted tag.
    {"HashMarker",
     Rect(0, 0, 200, 100),
     true,
     "a<#b>c<#d>e",
     {"a#bc", "e"},
     {1, 25},
     {13, 13},
     30,
     13},
    {"CarriageReturnLineFeed",
     Rect(0, 0, 200, 100),
     true,
     "one\r\ntwo",
     {"one", "two"},
     {1, 1},
     {13, 26},
     18,
     26},
    {"LoneLineFeedJoins", Rect(0, 0, 200, 100), true, "one\ntwo", {"onetwo"}, {1}, {13}, 36, 13},
    {"UnclosedTagSwallowsTheRest", Rect(0, 0, 200, 100), true, "1 < 2", {"1 "}, {1}, {13}, 6, 13},
    {"UnlistedTagIsRemoved",
     Rect(0, 0, 200, 100),
     true,
     "a<QQ>b",
     {"a", "b"},
     {1, 7},
     {13, 13},
     12,
     13},
    {"LoneBracketAtTheEnd", Rect(0, 0, 200, 100), true, "ab<c", {"ab"}, {1}, {13}, 12, 13},
    // Without wrapping the chunks end only at tags.
    {"NoWrapChunksAtTags",
     Rect(0, 0, 200, 100),
     false,
     "aa bb<B>cc",
     {"aa bb", "cc"},
     {1, 31},
     {13, 13},
     42,
     13},
    // Right and centre alignment; wider than the rectangle they start at Left + 1.
    {"RightAligned",
     Rect(0, 0, 100, 100),
     true,
     "<P ALIGN=\"RIGHT\">abc",
     {"abc"},
     {82},
     {13},
     18,
     13},
    {"Centred", Rect(0, 0, 100, 100), true, "<P ALIGN=\"center\">abc", {"abc"}, {41}, {13}, 18, 13},
    {"RightAlignedTooWide",
     Rect(0, 0, 50, 100),
     true,
     "<P ALIGN=\"RIGHT\">abcdefghijklmnop",
     {"abcdefghijklmnop"},
     {1},
     {13},
     96,
     13},
    {"CentredTooWide",
     Rect(0, 0, 50, 100),
     true,
     "<P ALIGN=\"CENTER\">abcdefghijklmnop",
     {"abcdefghijklmnop"},
     {1},
     {13},
     96,
     13},
    {"Indent", Rect(0, 0, 100, 100), true, "<P INDENT=\"10\">abc", {"abc"}, {11}, {13}, 18, 13},
    // Alignment stays for later lines, also after a closing P.
    {"AlignmentCarriesOn",
     Rect(0, 0, 100, 100),
     true,
     "<P ALIGN=\"CENTER\">ab</P>abcd",
     {"ab", "abcd"},
     {44, 38},
     {13, 26},
     24,
     26},
    // Sub- and superscripts add a quarter of their text height below or above.
    {"Subscript",
     Rect(0, 0, 200, 100),
     true,
     "x<SUB>2</SUB>",
     {"x", "2"},
     {1, 7},
     {13, 16},
     12,
     16},
    {"Superscript",
     Rect(0, 0, 200, 100),
     true,
     "x<sup>2</sup>",
     {"x", "2"},
     {1, 7},
     {16, 13},
     12,
     16},
    {"SubscriptEndsWithTheLine",
     Rect(0, 0, 200, 100),
     true,
     "ab <SUB>c<BR>d",
     {"ab ", "c", "d"},
     {1, 19, 1},
     {13, 16, 29},
     24,
     29},
    // Tabs: counted from Rect.Left; never back to the left.
    {"TabMovesOn",
     Rect(0, 0, 200, 100),
     true,
     "abcde<IN x=\"80\">d",
     {"abcde", "d"},
     {1, 80},
     {13, 13},
     86,
     13},
    {"TabNeverMovesBack",
     Rect(0, 0, 200, 100),
     true,
     "abcdefghijklmnopqrst<IN x=\"80\">d",
     {"abcdefghijklmnopqrst", "d"},
     {1, 121},
     {13, 13},
     126,
     13},
    {"TabWithABadValue",
     Rect(0, 0, 200, 100),
     true,
     "abcde<IN x=\"8a\">d",
     {"abcde", "d"},
     {1, 31},
     {13, 13},
     36,
     13},
    {"RuleEndsTheLine",
     Rect(0, 0, 200, 100),
     true,
     "abc<HR>def",
     {"abc", "def"},
     {1, 1},
     {13, 26},
     18,
     26},
};

INSTANTIATE_TEST_SUITE_P(Lines, LineBreaking, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderMarkupEntry, EmptyTextLaysOutNoLine) {
    Rendering r;
    r.Outputs.AnchorAtPoint = "kept";
    r.Render("");
    EXPECT_TRUE(r.Canvas.Records.empty());
    EXPECT_EQ(r.Outputs.TotalHeight, 13);
    EXPECT_EQ(r.Outputs.MaxLineWidth, 0);
    EXPECT_EQ(r.Outputs.AnchorCount, 0);
    EXPECT_EQ(r.Outputs.AnchorIndexAtPoint, -1);
    EXPECT_EQ(r.Outputs.AnchorAtPoint, "kept");
    EXPECT_FALSE(r.Result);
}

TEST(RenderMarkupEntry, ResetsItsOutputsOnEntry) {
    Rendering r;
    r.Outputs.PlainText = "old";
    r.Outputs.FocusAnchorTarget = "old";
    r.Outputs.MaxLineWidth = 999;
    r.Outputs.AnchorCount = 5;
    r.Outputs.AnchorIndexAtPoint = 3;
    r.Outputs.AnchorRectAtPoint = Rect(1, 2, 3, 4);
    r.Render("a<BR>b");
    // Both passes of a line append their runs to the plain text.
    EXPECT_EQ(r.Outputs.PlainText, "a\ra\rbb");
    EXPECT_EQ(r.Outputs.FocusAnchorTarget, "");
    EXPECT_EQ(r.Outputs.MaxLineWidth, 6);
    EXPECT_EQ(r.Outputs.AnchorCount, 0);
    EXPECT_EQ(r.Outputs.AnchorIndexAtPoint, -1);
    EXPECT_EQ(r.Outputs.AnchorRectAtPoint, Rect(1, 2, 3, 4));
}

TEST(RenderMarkupEntry, StopsBelowTheRectangleUnlessOnlyMeasuring) {
    // The second line starts inside (13 <= 20) and reaches below: still laid out.
    Rendering drawn(Rect(0, 0, 200, 20));
    drawn.Render("a<BR>b<BR>c<BR>d");
    EXPECT_EQ(drawn.RunTexts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(drawn.Outputs.TotalHeight, 26);

    Rendering measured(Rect(0, 0, 200, 20));
    measured.Params.MeasureOnly = true;
    measured.Render("a<BR>bb<BR>c<A href=\"x\">d</A><BR><A>e</A>");
    EXPECT_TRUE(measured.Canvas.Records.empty());
    EXPECT_EQ(measured.Outputs.TotalHeight, 52);
    EXPECT_EQ(measured.Outputs.MaxLineWidth, 12);
    EXPECT_EQ(measured.Outputs.AnchorCount, 2);  // every anchor of the text
}

TEST(RenderMarkupEntry, WithoutWrappingCutsTheLastRunAndDropsTheRest) {
    // 'aaaa ' (30) fits in 70, 'bbbbbbbb' would make 78: drawn cut off with an
    // ellipsis; 'cccc' never laid out.
    Rendering r(Rect(0, 0, 71, 100));
    r.Params.WordWrap = false;
    r.Render("aaaa <B>bbbbbbbb</B> cccc<BR>next");
    ASSERT_EQ(r.RunTexts(), (std::vector<std::string>{"aaaa ", "bbbbbbbb"}));
    const Record cut = r.Run("bbbbbbbb");
    EXPECT_EQ(cut.Rect, Rect(31, 0, 71, 13));
    EXPECT_EQ(cut.Flags, 0x8268u);
    EXPECT_EQ(cut.Shown, "bbb...");
    EXPECT_TRUE(cut.Font.Style.Bold);
    EXPECT_EQ(r.Run("aaaa ").Flags, 0x8268u);
    EXPECT_EQ(r.Outputs.TotalHeight, 13);
    EXPECT_EQ(r.Outputs.MaxLineWidth, 78);

    Rendering wrapped(Rect(0, 0, 71, 100));
    wrapped.Render("aaaa");
    EXPECT_EQ(wrapped.Run("aaaa").Flags, 0x268u);
}

TEST(RenderMarkupEntry, PutsTheCanvasBrushAndFontBack) {
    Rendering r;
    TFont font;
    font.Name = "Arial";
    font.Size = 10;
    font.Style.Italic = true;
    font.Color = clMaroon;
    r.Canvas.SetFont(font);
    r.Canvas.SetBrushColor(clInfoBk);
    r.Render(
        "<B><FONT COLOR=\"clblue\" SIZE=\"5\" BGCOLOR=\"clyellow\">x<R a=\"45\">y<HI>z<P "
        "BGCOLOR=\"clred\">w");
    EXPECT_EQ(r.Canvas.Font(), font);
    EXPECT_EQ(r.Canvas.BrushColor(), clInfoBk);
    EXPECT_FALSE(r.Canvas.BrushClear());
    EXPECT_FALSE(r.Canvas.Turned());

    // A clear brush comes back clear.
    Rendering clear;
    clear.Canvas.SetBrushColor(clInfoBk);
    clear.Canvas.SetBrushClear();
    clear.Render("<FONT BGCOLOR=\"clyellow\">x");
    EXPECT_EQ(clear.Canvas.BrushColor(), clInfoBk);
    EXPECT_TRUE(clear.Canvas.BrushClear());
}

TEST(RenderMarkupEntry, RunsStartWithAClearBrush) {
    Rendering r;
    r.Canvas.SetBrushColor(clWhite);
    r.Render("x");
    EXPECT_TRUE(r.Run("x").BrushClear);
}

}  // namespace
}  // namespace htmlpopup
