// Anchors on the fixed-metrics canvas: colours and underline, hover colours and
// background, the focus frame, and the hit test with its outputs.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

// The tag is written once as A and once as a, and both must count. Words are looked up without
// their spaces because a wrapped line is drawn in chunks that end after a space, so ' cd' comes
// out as ' ' and 'cd'.
TEST(Anchors, WithoutHoverEveryAnchorIsUnderlinedInTheAnchorColour) {
    Rendering r;
    r.Params.AnchorColor = clGreen;
    r.Render("<A HREF=\"x\">ab</A> cd<a href=\"y\">ef</a>");
    for (const char* text : {"ab", "ef"}) {
        EXPECT_TRUE(r.Run(text).Font.Style.Underline) << text;
        EXPECT_EQ(r.Run(text).Font.Color, clGreen) << text;
    }
    EXPECT_FALSE(r.Run("cd").Font.Style.Underline);
    EXPECT_EQ(r.Run("cd").Font.Color, clWindowText);
    EXPECT_EQ(r.Outputs.AnchorCount, 2);
}

// HoverAnchor counts from 1 and runs on across lines, so 2 is the second anchor of the first line
// and 'c' after the break is number 3. With hovering on, the other anchors lose the underline but
// keep the anchor colour. A HoverFontColor of clNone leaves that colour on the hovered anchor too.
TEST(Anchors, WithHoverOnlyTheHoveredAnchorIsDecorated) {
    for (TColor hoverFont : {clRed, clNone}) {
        Rendering r;
        r.Params.Hover = true;
        r.Params.HoverAnchor = 2;
        r.Params.HoverFontColor = hoverFont;
        r.Render("<A href=\"1\">a</A> <A href=\"2\">b</A><BR><A href=\"3\">c</A>");
        EXPECT_FALSE(r.Run("a").Font.Style.Underline);
        EXPECT_TRUE(r.Run("b").Font.Style.Underline);
        EXPECT_FALSE(r.Run("c").Font.Style.Underline);
        EXPECT_EQ(r.Run("a").Font.Color, clBlue);
        EXPECT_EQ(r.Run("b").Font.Color, hoverFont == clNone ? clBlue : clRed);
        EXPECT_EQ(r.Run("c").Font.Color, clBlue);
    }
}

// What follows </A> depends on the brush in use before the anchor: clear when nothing had set it,
// clBlue when an open FONT tag had. The third case fails if the closing tag merely clears the
// brush.
TEST(Anchors, HoverBackgroundIsPutBackAfterTheAnchor) {
    struct Case {
        const char* text;
        TColor hoverBack;
        TColor during;  // clNone: clear
        TColor after;
    };
    const Case cases[] = {
        {"<A href=\"1\">a</A>b", clYellow, clYellow, clNone},
        {"<A href=\"1\">a</A>b", clNone, clNone, clNone},
        {"<FONT BGCOLOR=\"clblue\"><A href=\"1\">a</A>b", clYellow, clYellow, clBlue},
    };
    for (const Case& c : cases) {
        Rendering r;
        r.Params.Hover = true;
        r.Params.HoverAnchor = 1;
        r.Params.HoverBackColor = c.hoverBack;
        r.Render(c.text);
        // The clear state is looked at first, because a brush colour means nothing for a run drawn
        // with a clear brush.
        const auto brush = [](const Record& run) {
            return run.BrushClear ? clNone : run.BrushColor;
        };
        EXPECT_EQ(brush(r.Run("a")), c.during) << c.text;
        EXPECT_EQ(brush(r.Run("b")), c.after) << c.text;
    }
}

// The FONT tag is still open at 'c', yet 'c' is drawn in clWindowText and not in clRed: </A> does
// not go back to the colour that was in use before the anchor.
TEST(Anchors, ClosingTagGivesTheBaseColourNotThePreviousOne) {
    Rendering r;
    r.Render("<FONT COLOR=\"clred\">a<A href=\"x\">b</A>c");
    EXPECT_EQ(r.Run("a").Font.Color, clRed);
    EXPECT_EQ(r.Run("c").Font.Color, clWindowText);
}

TEST(Anchors, IgnoredTextColoursStillShowTheHoverColour) {
    Rendering r;
    r.Params.IgnoreTextColors = true;
    r.Params.Hover = true;
    r.Params.HoverAnchor = 1;
    r.Params.HoverFontColor = clRed;
    r.Render("<A href=\"1\">a</A><A href=\"2\">b</A>");
    EXPECT_EQ(r.Run("a").Font.Color, clRed);
    EXPECT_EQ(r.Run("b").Font.Color, clRed);  // the closing tag sets the hover colour
}

// FocusAnchor counts from 0, unlike HoverAnchor, so 1 means the anchor with target 't'. Five
// characters come before 'ab', which puts its left edge at 1 + 5 * 6 = 31.
TEST(Anchors, FocusAnchorIsFramedOnePixelWiderThanItsText) {
    Rendering r;
    r.Params.FocusAnchor = 1;
    r.Render("<A href=\"s\">x</A> xy <A href=\"t\">ab</A>");
    const auto frames = r.Of(Op::DrawFocusRect);
    ASSERT_EQ(frames.size(), 1u);
    // 'ab' runs from 31 to 43; the frame is as high as "gh" (13).
    EXPECT_EQ(frames[0].Rect, Rect(30, 0, 44, 13));
    EXPECT_EQ(r.Outputs.FocusAnchorTarget, "t");
}

// 'ab ' takes 1..19 and 'cd ' 19..37; 'ef' would reach 49, past the limit of 39, and wraps to
// 1..13. Each of the two runs gets its own frame, one pixel wider on both sides, and the first
// includes the trailing space.
TEST(Anchors, FocusFrameFollowsAnAnchorOntoTheNextLine) {
    Rendering r(Rect(0, 0, 40, 100));
    r.Params.FocusAnchor = 0;
    r.Render("ab <A href=\"t\">cd ef</A>");
    const auto frames = r.Of(Op::DrawFocusRect);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Rect, Rect(18, 0, 38, 13));
    EXPECT_EQ(frames[1].Rect, Rect(0, 13, 14, 26));
    EXPECT_EQ(r.Outputs.FocusAnchorTarget, "t");
}

// Because FocusAnchor counts from 0, -1 stands for no anchor. The stray </A> and the 'x' come
// before the first anchor, and they must not be mistaken for a match with -1.
TEST(Anchors, NoFocusAnchorDrawsNoFrame) {
    Rendering r;
    r.Params.FocusAnchor = -1;
    r.Render("</A>x<A href=\"t\">y</A>");
    EXPECT_TRUE(r.Of(Op::DrawFocusRect).empty());
    EXPECT_EQ(r.Outputs.FocusAnchorTarget, "");
}

// One hit test: the text laid out in rect, the point asked for, and what the outputs must hold
// afterwards. For a miss the expected target is "none" and the rectangle kUnchanged, the values
// the test puts in beforehand.
struct HitCase {
    const char* name;
    TRect rect;
    std::string text;
    int x, y;
    bool result;
    std::string anchorAtPoint;
    // Counted from 1 like HoverAnchor; -1 when no index was given.
    int indexAtPoint;
    TRect rectAtPoint;
};

class AnchorHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(AnchorHitTest, FindsTheAnchorUnderThePoint) {
    const HitCase& c = GetParam();
    Rendering r(c.rect);
    r.Params.HitTestOnly = true;
    r.Params.X = c.x;
    r.Params.Y = c.y;
    // A miss leaves the target and the rectangle as they were, so both get a marker value that
    // must survive. The index needs none, since each call sets it to -1 on entry.
    r.Outputs.AnchorAtPoint = "none";
    r.Outputs.AnchorRectAtPoint = Rect(9, 9, 9, 9);
    r.Render(c.text);
    EXPECT_EQ(r.Result, c.result);
    EXPECT_EQ(r.Outputs.AnchorAtPoint, c.anchorAtPoint);
    EXPECT_EQ(r.Outputs.AnchorIndexAtPoint, c.indexAtPoint);
    EXPECT_EQ(r.Outputs.AnchorRectAtPoint, c.rectAtPoint);
    EXPECT_TRUE(r.Canvas.Records.empty());  // a hit test draws nothing
}

// Must stay equal to the rectangle that the test body stores before rendering.
const TRect kUnchanged = Rect(9, 9, 9, 9);
const char* const kTwoWords = "xy <A href=\"t\">ab</A>";  // 'ab' covers 19..31

// Both side edges count as inside: 19 and 31 hit, 18 and 32 miss. For an anchor that wraps, the
// rectangle covers just the part on the line that was hit, here 'ef' at 1..13 on the second line,
// while the index stays 1. NeverClosed gets the result and the target but neither index nor
// rectangle, which take a closing tag. A target without quotes still hits, with an empty name.
const HitCase kHitCases[] = {
    {"FirstColumn", Rect(0, 0, 200, 100), kTwoWords, 19, 5, true, "t", 1, Rect(19, 0, 31, 13)},
    {"LastColumn", Rect(0, 0, 200, 100), kTwoWords, 31, 5, true, "t", 1, Rect(19, 0, 31, 13)},
    {"LeftOfIt", Rect(0, 0, 200, 100), kTwoWords, 18, 5, false, "none", -1, kUnchanged},
    {"RightOfIt", Rect(0, 0, 200, 100), kTwoWords, 32, 5, false, "none", -1, kUnchanged},
    // On the line's top row the flag is set but the anchor is not taken.
    {"TopRow", Rect(0, 0, 200, 100), kTwoWords, 25, 0, false, "none", -1, kUnchanged},
    {"LastRowOfTheBand", Rect(0, 0, 200, 100), kTwoWords, 25, 12, true, "t", 1,
     Rect(19, 0, 31, 13)},
    {"SecondLine", Rect(0, 0, 40, 100), "ab <A href=\"t\">cd ef</A>", 5, 20, true, "t", 1,
     Rect(1, 13, 13, 26)},
    {"SecondAnchor", Rect(0, 0, 200, 100), "<A href=\"a\">x</A> <A href=\"b\">y</A>", 15, 5, true,
     "b", 2, Rect(13, 0, 19, 13)},
    {"WithoutQuotes", Rect(0, 0, 200, 100), "<A href=x>ab</A>", 5, 5, true, "", 1,
     Rect(1, 0, 13, 13)},
    {"NeverClosed", Rect(0, 0, 200, 100), "<A href=\"t\">ab", 5, 5, true, "t", -1, kUnchanged},
    {"KeepsTargetCase", Rect(0, 0, 200, 100), "<a href=\"Close\">ab</a>", 5, 5, true, "Close", 1,
     Rect(1, 0, 13, 13)},
    // The positioned pass tests the line at its aligned place.
    {"RightAligned", Rect(0, 0, 100, 100), "<P ALIGN=\"RIGHT\"><A href=\"r\">ab</A>", 90, 5, true,
     "r", 1, Rect(88, 0, 100, 13)},
};

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Hits, AnchorHitTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The point lies on 'ab' (1..13), but X and Y count only when HitTestOnly is set.
TEST(Anchors, DrawingGivesNoHit) {
    Rendering r;
    r.Params.X = 5;
    r.Params.Y = 5;
    r.Render("<A href=\"t\">ab</A>");
    EXPECT_FALSE(r.Result);
}

// Each line is gone through twice, so the anchor count has to return to its value at the line's
// start before the second pass. Otherwise 'b' would become number 2 when it is drawn and take the
// underline, and AnchorCount would end at 4.
TEST(Anchors, BothPassesNumberAnchorsAlike) {
    // The second line's anchor is number 2 in its measuring and positioned pass.
    Rendering r;
    r.Params.Hover = true;
    r.Params.HoverAnchor = 2;
    r.Render("a<A href=\"1\">b</A><BR><A href=\"2\">c</A>");
    EXPECT_TRUE(r.Run("c").Font.Style.Underline);
    EXPECT_FALSE(r.Run("b").Font.Style.Underline);
    EXPECT_EQ(r.Outputs.AnchorCount, 2);
}

}  // namespace
}  // namespace htmlpopup
