// Any text renders: random pieces of markup, cut anywhere, in every mode. Under the
// sanitizers this finds reads past the end of tags and values; the checks here are
// what must hold for every text.
#include <gtest/gtest.h>

#include <random>

#include "RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

// Whole tags stand beside pieces that break off inside a name, a value or a quote. Joined at
// random, a piece such as <FONT SIZE= may swallow what follows, or find its quote and bracket
// several pieces later. Adding or removing an entry changes every text the fixed seed produces.
const char* const kPieces[] = {
    "<",
    ">",
    "</",
    "<A href=\"t\">",
    "</A>",
    "<B>",
    "</B>",
    "<BR>",
    "<BL>",
    "</BL>",
    "<BO",
    "<BODY BGCOLOR=\"clred\">",
    "<E>",
    "</E>",
    "<FONT SIZE=",
    "<FONT SIZE=\"5\" COLOR=\"#FF",
    "<F>",
    "</F>",
    "<HI>",
    "</H>",
    "<HR>",
    "<I>",
    "<IN x=\"",
    "<IN x=\"40\">",
    "<IMG SRC=\"IDX:1\">",
    "<LI>",
    "<P ALIGN=\"CENTER\" INDENT=\"-5\" BGCOLOR=\"\">",
    "</P>",
    "<R a=\"30\">",
    "</R>",
    "<S>",
    "<SH>",
    "</SH>",
    "<SUB>",
    "<SUP>",
    "</SU>",
    "<U>",
    "</U>",
    "<UL>",
    "</UL>",
    "<Z>",
    "</Z>",
    "<#",
    "&amp;",
    "&",
    "&nbsp;",
    "&lt;",
    "&gt;",
    "&AMP;amp;",
    "word ",
    "x",
    " ",
    "\r\n",
    "\n",
    "\t",
    "\"",
    "=",
    "\xB7",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
};

// The seed is fixed, so a failure comes back on the next run with the same standard library; the
// distributions may give other numbers with another one. A count of 0 gives the empty text, which
// must pass as well.
TEST(Robustness, RandomMarkupRendersAndLeavesTheCanvasAsItWas) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> count(0, 25);
    std::uniform_int_distribution<int> coordinate(-5, 120);
    for (int i = 0; i < 1500; ++i) {
        std::string text;
        for (int k = count(random); k > 0; --k) text += kPieces[piece(random)];
        // Mode 0 draws with wrapping, 1 is a hit test, 2 only measures, and 3 draws without
        // wrapping and with hovering.
        for (int mode = 0; mode < 4; ++mode) {
            // Widths run from 15 to 140, so some lines have room for only two characters.
            Rendering r(Rect(0, 0, 20 + coordinate(random), 60));
            r.Params.HitTestOnly = mode == 1;
            r.Params.MeasureOnly = mode == 2;
            r.Params.WordWrap = mode != 3;
            r.Params.X = coordinate(random);
            r.Params.Y = coordinate(random);
            // Goes from -1, no focus, up to 2, the third anchor.
            r.Params.FocusAnchor = mode - 1;
            r.Params.Hover = mode == 3;
            r.Params.HoverAnchor = 1;
            r.Params.HoverBackColor = clYellow;
            // Runs start with a clear brush, so a solid one here shows whether the renderer really
            // puts it back.
            r.Canvas.SetBrushColor(clInfoBk);
            const TFont before = r.Canvas.Font();
            r.Render(text);
            ASSERT_EQ(r.Canvas.Font(), before) << text;
            ASSERT_EQ(r.Canvas.BrushColor(), clInfoBk) << text;
            ASSERT_FALSE(r.Canvas.BrushClear()) << text;
            ASSERT_FALSE(r.Canvas.Turned()) << text;
            // Holds for the empty text too, which still reports the height of one line.
            ASSERT_GT(r.Outputs.TotalHeight, 0) << text;
            ASSERT_GE(r.Outputs.AnchorCount, 0) << text;
            // Outside a hit test the result is false wherever the point lies.
            if (!r.Params.HitTestOnly) {
                ASSERT_FALSE(r.Result) << text;
            }
            if (r.Params.MeasureOnly || r.Params.HitTestOnly) {
                ASSERT_TRUE(r.Canvas.Records.empty()) << text;
            }
        }
    }
}

}  // namespace
}  // namespace htmlpopup
