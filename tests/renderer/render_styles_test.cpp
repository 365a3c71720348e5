// Text style, paragraph and list tags on the fixed-metrics canvas: what each run is
// drawn with, and the marks (bullets, rules, zig-zags, backgrounds) drawn around it.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;
using Point = FixedMetricsCanvas::Point;

// Opening and closing tags may differ in case. Comparing the whole style set of 'e' also shows
// that all four closing tags before it took effect.
TEST(StyleTags, SwitchStylesOnAndOff) {
    Rendering r;
    r.Render("<b>a</B><I>b</I><U>c</U><S>d</S><BOLD>e");
    EXPECT_TRUE(r.Run("a").Font.Style.Bold);
    EXPECT_TRUE(r.Run("b").Font.Style.Italic);
    EXPECT_TRUE(r.Run("c").Font.Style.Underline);
    EXPECT_TRUE(r.Run("d").Font.Style.StrikeOut);
    // '<BOLD>' is a page background tag, not bold.
    EXPECT_EQ(r.Run("e").Font.Style, TFontStyles{});
}

// Shadowed text is recorded as two runs, the shadow first so that the text itself lands on top of
// it. Unshadowed text is recorded once, which is why the list of runs alone shows where the shadow
// begins and ends.
TEST(StyleTags, ShadowOpensAndClosesHalfway) {
    Rendering r;
    r.Params.ShadowColor = clSilver;
    r.Params.ShadowOffset = 2;
    r.Render("a <SH>b</SH> c<BR><SH>d");
    // 'a ' plain; 'b' first in the shadow colour 2 pixels right and down; ' c' plain.
    ASSERT_EQ(r.RunTexts(), (std::vector<std::string>{"a ", "b", "b", " ", "c", "d", "d"}));
    const auto runs = r.Runs();
    // 'b' starts at 1 + 2 * 6 = 13. The shadow moves all four sides of the run's rectangle by the
    // offset of 2, its right side too, from 200 to 202.
    EXPECT_EQ(runs[1].Rect, Rect(15, 2, 202, 15));
    EXPECT_EQ(runs[1].Font.Color, clSilver);
    EXPECT_EQ(runs[2].Rect, Rect(13, 0, 200, 13));
    EXPECT_EQ(runs[2].Font.Color, clWindowText);
    EXPECT_EQ(runs[3].Rect.Left, 19);
    EXPECT_EQ(runs[4].Rect.Left, 25);
    // The shadow carries to the next line until its closing tag.
    EXPECT_EQ(runs[5].Font.Color, clSilver);
    // The second line starts at left 1 and top 13, which the offset turns into 3 and 15.
    EXPECT_EQ(runs[5].Rect, Rect(3, 15, 202, 28));
}

// The text before </SH> has to be drawn with its shadow before the tag switches it off, so 'a '
// appears twice and 'b' once.
TEST(StyleTags, ShadowClosingHalfwayKeepsTheTextBefore) {
    Rendering r;
    r.Render("<SH>a </SH>b");
    EXPECT_EQ(r.RunTexts(), (std::vector<std::string>{"a ", "a ", "b"}));
}

// 'b' follows 'a' directly at 1 + 6 = 7 and the width counts just these two characters. The hidden
// text still sets the line height through its larger font, and it still goes into PlainText.
TEST(StyleTags, HiddenTextTakesNoRoomButRaisesTheLine) {
    Rendering r;
    r.Render("a<Z><FONT SIZE=\"5\">hidden</FONT></Z>b");
    EXPECT_EQ(r.RunTexts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.Run("b").Rect.Left, 7);
    EXPECT_EQ(r.Outputs.TotalHeight, 23);  // 16 points: 21 + 2
    EXPECT_EQ(r.Run("b").Rect.Bottom, 23);
    EXPECT_EQ(r.Outputs.MaxLineWidth, 12);
    EXPECT_NE(r.Outputs.PlainText.find("hidden"), std::string::npos);
}

// Each list level indents the text by 12 pixels and the bullet stands 12 to the left of the text:
// depth one gives 1 and 13, depth two 13 and 25. Outside a list the text stays at 1, which puts
// the bullet at -11, left of the rectangle. The first item adds no empty line before it. </UL>
// does not end the line, so 'after' follows 'two' at 13 + 18 = 31.
TEST(ListTags, ItemsTakeALineEachWithTheirBullet) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> bullets;
        std::vector<int> bulletLefts;
        std::vector<int> bulletTops;
        std::vector<int> textLefts;  // of the runs, in order
    };
    const Case cases[] = {
        {"DepthOne",
         "<UL><LI>one<LI>two</UL>after",
         {"\xB7", "\xB7"},
         {1, 1},
         {0, 13},
         {13, 13, 31}},
        {"DepthTwo", "<UL><UL><LI>x</UL></UL>", {"o"}, {13}, {0}, {25}},
        {"OutsideAnyList", "<LI>x", {"o"}, {-11}, {0}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rendering r;
        r.Render(c.text);
        const auto bullets = r.Of(Op::DrawPlainText);
        // Stops the test before the loop could index past the expected values.
        ASSERT_EQ(bullets.size(), c.bullets.size());
        for (size_t i = 0; i < bullets.size(); ++i) {
            EXPECT_EQ(bullets[i].Text, c.bullets[i]);
            EXPECT_EQ(bullets[i].Rect.Left, c.bulletLefts[i]);
            EXPECT_EQ(bullets[i].Rect.Top, c.bulletTops[i]);
            EXPECT_EQ(bullets[i].Font.Name, "Symbol");
        }
        const auto runs = r.Runs();
        ASSERT_EQ(runs.size(), c.textLefts.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Rect.Left, c.textLefts[i]);
            // The bullet's Symbol font must not carry over into the item's text.
            EXPECT_EQ(runs[i].Font.Name, "MS Sans Serif");
        }
    }
}

// Two levels of 12 pixels plus three characters of 6. The one pixel before the start of the line
// is not counted.
TEST(ListTags, ItemIndentCountsInTheLineWidth) {
    Rendering r;
    r.Render("<UL><UL><LI>abc");
    EXPECT_EQ(r.Outputs.MaxLineWidth, 24 + 18);
}

// The line is 13 high and the rule lies at 14, from the line's start at 1 to the right side of the
// rectangle, however short the text is. It is drawn in black whatever pen the canvas had.
TEST(ParagraphTags, RuleIsDrawnUnderTheLine) {
    Rendering r(Rect(0, 0, 120, 100));
    r.Canvas.SetPenColor(clGreen);
    r.Render("abc<HR>def");
    const auto moves = r.Of(Op::MoveTo);
    const auto lines = r.Of(Op::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points, (std::vector<Point>{{1, 14}, {120, 14}}));
    EXPECT_EQ(lines[0].PenColor, clBlack);
    EXPECT_EQ(r.Canvas.PenColor(), clGreen);  // put back
}

// Joins the recorded pen moves into one list of corners. A LineTo record holds its start and its
// end, and the start is already in the list, so only the end is added. Every line on the canvas is
// taken, so the text must not contain a rule. The checks are EXPECTs because an ASSERT cannot be
// used in a function that returns a value.
std::vector<Point> ZigZag(const Rendering& r) {
    std::vector<Point> points;
    for (const Record& record : r.Canvas.Records) {
        if (record.Kind == Op::MoveTo) points.push_back(record.Points[0]);
        if (record.Kind == Op::LineTo) {
            EXPECT_EQ(record.PenColor, clRed);
            EXPECT_EQ(record.PenWidth, 1);
            points.push_back(record.Points[1]);
        }
    }
    return points;
}

// The mark is widened to even columns: 'ab' at 1..13 gets 0..14. Columns that divide by 4 lie at
// 14 and the even ones between them at 12. Since the height depends on the column and not on where
// the mark starts, marks that adjoin fit together without a jump.
TEST(StyleTags, ErrorMarkZigZagsWithAnAbsolutePeriod) {
    Rendering whole;
    whole.Render("<E>ab</E>c");
    EXPECT_EQ(ZigZag(whole),
              (std::vector<Point>{
                  {0, 14}, {2, 12}, {4, 14}, {6, 12}, {8, 14}, {10, 12}, {12, 14}, {14, 12}}));
    // Starting at 7 (rounded to 6, not a multiple of 4) the phase matches the
    // first mark at the same columns.
    Rendering later;
    later.Render("a<E>b");
    EXPECT_EQ(ZigZag(later), (std::vector<Point>{{6, 12}, {8, 14}, {10, 12}, {12, 14}, {14, 12}}));
}

// The text is 12 wide and stands at the right, but each box spans the full rectangle. The pen has
// the colour of the brush, so the box shows no border. 'ef' comes out on a third line after </P>,
// for which there is no box.
TEST(ParagraphTags, BackgroundPaintsTheWholeWidthOfEveryLine) {
    Rendering r(Rect(0, 0, 100, 100));
    r.Render("<P ALIGN=\"RIGHT\" BGCOLOR=\"#00FF00\">ab<BR>cd</P>ef");
    const auto boxes = r.Of(Op::Rectangle);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Rect, Rect(0, 0, 100, 13));
    EXPECT_EQ(boxes[1].Rect, Rect(0, 13, 100, 26));
    for (const Record& box : boxes) {
        EXPECT_EQ(box.BrushColor, 0x00FF00u);
        EXPECT_FALSE(box.BrushClear);
        EXPECT_EQ(box.PenColor, 0x00FF00u);
    }
    EXPECT_EQ(r.Run("ab").BrushColor, 0x00FF00u);
    EXPECT_FALSE(r.Run("cd").BrushClear);
    EXPECT_TRUE(r.Run("ef").BrushClear);   // the clear brush from before comes back
    EXPECT_EQ(r.Run("ef").Rect.Left, 88);  // the alignment stays
}

// The tag changes background and text colour together and its closing tag undoes both, leaving a
// clear brush and the base text colour.
TEST(StyleTags, HighlightUsesTheSelectionColours) {
    Rendering r;
    r.Render("a<HI>b</HI>c");
    EXPECT_EQ(r.Run("b").BrushColor, clHighlight);
    EXPECT_FALSE(r.Run("b").BrushClear);
    EXPECT_EQ(r.Run("b").Font.Color, clHighlightText);
    EXPECT_TRUE(r.Run("c").BrushClear);
    EXPECT_EQ(r.Run("c").Font.Color, clWindowText);
}

// When off, the text is drawn in the brush colour the canvas had on entry, so it disappears
// against a background of that colour. The renderer clears the brush before the runs, so it has to
// keep that colour from the start. After </BL> the text has the base colour and not the red of the
// FONT tag that is still open.
TEST(StyleTags, BlinkingTextTakesTheEntryBrushColourWhenOff) {
    for (bool blinkOn : {true, false}) {
        Rendering r;
        r.Canvas.SetBrushColor(clInfoBk);
        r.Params.BlinkOn = blinkOn;
        r.Render("<FONT COLOR=\"clred\"><BL>a</BL>b");
        EXPECT_EQ(r.Run("a").Font.Color, blinkOn ? clRed : clInfoBk);
        EXPECT_EQ(r.Run("b").Font.Color, clWindowText);  // any closing B but </B>
    }
}

// Sizes 1 to 5 stand for 6 + 2 * n points, so 3 gives 12. Other numbers are taken as points
// directly, as 6, 0 and 11 show. A quoted value anywhere in the tag goes before an unquoted size:
// with COLOR="clred" behind it, 'clred' is read as the size and gives 0. </FONT> returns to 8
// points in each case.
TEST(FontTag, SizeForms) {
    struct Case {
        const char* tag;
        int size;
    };
    const Case cases[] = {
        {"<FONT SIZE=\"1\">", 8},
        {"<FONT SIZE=\"2\">", 10},
        {"<FONT SIZE=\"3\">", 12},
        {"<FONT SIZE=\"4\">", 14},
        {"<FONT SIZE=\"5\">", 16},
        {"<FONT SIZE=\"6\">", 6},
        {"<FONT SIZE=\"0\">", 0},
        {"<FONT SIZE=3>", 12},
        {"<FONT SIZE=\"-3\">", 12},            // the closing quote stops the reading: no sign
        {"<FONT SIZE=3 COLOR=\"clred\">", 0},  // the quoted value is read instead
        {"<FONT SIZE=\"11>", 11},              // no closing quote needed
        {"<FONT SIZE>", 8},                    // no "=": unchanged
    };
    for (const Case& c : cases) {
        Rendering r;
        r.Render(std::string(c.tag) + "x</FONT>y");
        EXPECT_EQ(r.Run("x").Font.Size, c.size) << c.tag;
        EXPECT_EQ(r.Run("y").Font.Size, 8) << c.tag;
    }
}

// The face name comes out in capitals. In a #RRGGBB value red is written first, whereas a TColor
// keeps red in its lowest byte, so the two ends change places. An unknown name such as 'red' gives
// black, but an empty value changes nothing. Ignoring text colours also drops the background.
TEST(FontTag, FaceColourAndBackground) {
    struct Case {
        const char* tag;
        bool ignoreTextColors;
        const char* name;
        TColor color;
        TColor brush;  // clNone: clear
    };
    const Case cases[] = {
        {"<FONT FACE=\"arial\">", false, "ARIAL", clWindowText, clNone},
        {"<FONT color=\"clred\">", false, "MS Sans Serif", clRed, clNone},
        {"<FONT color=\"#FF0000\">", false, "MS Sans Serif", clRed, clNone},
        {"<FONT color=\"#ff0000\">", false, "MS Sans Serif", clRed, clNone},
        {"<FONT color=\"red\">", false, "MS Sans Serif", clBlack, clNone},
        {"<FONT color=\"\">", false, "MS Sans Serif", clWindowText, clNone},
        {"<FONT BGCOLOR=\"clyellow\">", false, "MS Sans Serif", clWindowText, clYellow},
        {"<FONT color=\"clred\" BGCOLOR=\"#0000FF\">", false, "MS Sans Serif", clRed, clBlue},
        {"<FONT color=\"clred\" BGCOLOR=\"#0000FF\">", true, "MS Sans Serif", clWindowText, clNone},
        // A shorter name loses the first letters of the first attribute.
        {"<F color=\"clred\">", false, "MS Sans Serif", clWindowText, clNone},
    };
    for (const Case& c : cases) {
        Rendering r;
        r.Params.IgnoreTextColors = c.ignoreTextColors;
        r.Render(std::string(c.tag) + "x</FONT>y");
        // A clear brush is reported as clNone, as in the table, whatever colour it still holds.
        const TColor brush = r.Run("x").BrushClear ? clNone : r.Run("x").BrushColor;
        EXPECT_EQ(r.Run("x").Font.Name, c.name) << c.tag;
        EXPECT_EQ(r.Run("x").Font.Color, c.color) << c.tag;
        EXPECT_EQ(brush, c.brush) << c.tag;
        if (r.Runs().size() > 1) {
            EXPECT_EQ(r.Run("y").Font.Name, "MS Sans Serif") << c.tag;
            EXPECT_TRUE(r.Run("y").BrushClear) << c.tag;
        }
    }
}

// <HI> sets its text colour even while text colours are ignored. It is deliberately left without
// its own closing tag, so that the colour of 'c' shows the effect of </F> alone.
TEST(FontTag, ClosingTagKeepsColoursWhenTheyAreIgnored) {
    Rendering r;
    r.Params.IgnoreTextColors = true;
    r.Render("<A href=\"x\">a</A><HI>b</F>c");
    // Not the base colour: </F> leaves colours alone while text colours are ignored.
    EXPECT_EQ(r.Run("c").Font.Color, clHighlightText);
    EXPECT_EQ(r.Run("a").Font.Color, clWindowText);  // no anchor colour either
}

// Counts the calls that put the unturned font back, then passes them on, so that it otherwise
// behaves like the plain canvas.
class CountingCanvas : public FixedMetricsCanvas {
public:
    int Restores = 0;
    void RestoreDeviceFont() override {
        ++Restores;
        FixedMetricsCanvas::RestoreDeviceFont();
    }
};

// The angle may be negative and the attribute name may be in either case. Turned text moves the
// line on by its ordinary width, so 'cd' starts at 1 + 12 = 13. The second <R> is never closed,
// yet the canvas must not be left turned after the call.
TEST(StyleTags, TurnedTextUntilItsClosingTag) {
    Rendering r;
    r.Render("<R a=\"90\">ab</R>cd<R A=\"-30\">ef");
    EXPECT_TRUE(r.Run("ab").Turned);
    EXPECT_EQ(r.Run("ab").TurnAngle, 90);
    EXPECT_FALSE(r.Run("cd").Turned);
    EXPECT_EQ(r.Run("cd").Rect.Left, 13);  // laid out left to right as measured
    EXPECT_EQ(r.Run("ef").TurnAngle, -30);
    EXPECT_FALSE(r.Canvas.Turned());

    // The renderer is called directly here, with a canvas that counts. The </R> has no opening tag
    // before it, and neither the tag nor the end of the rendering may touch the font of the
    // device.
    CountingCanvas canvas;
    RenderMarkupOutputs outputs;
    RenderMarkupParams params;
    params.Rect = Rect(0, 0, 100, 100);
    RenderMarkup(canvas, "a</R>b", params, outputs);
    EXPECT_EQ(canvas.Restores, 0);  // no turned font in use: nothing to restore
}

}  // namespace
}  // namespace htmlpopup
