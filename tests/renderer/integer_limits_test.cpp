// Numbers at the ends of int, from the markup and from the caller: indents, tab
// positions, image sizes and scales, font sizes, list depths, rectangles, points
// and shadow offsets. The sanitized build halts on any overflow here; the
// expected numbers show what the layout makes of them: sums stop at the ends of
// int, and whatever fits in int comes out exact.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "FakeSources.h"
#include "MarkupTags.h"
#include "ParagraphTags.h"
#include "RenderContext.h"
#include "RenderTestSupport.h"

namespace htmlpopup {
namespace {

using fakes::FakeImageList;
using fakes::FakePictureContainer;
using testing::Op;
using testing::Record;
using testing::Rect;
using testing::Rendering;
using testing::TilesOf;

// The three ways a text is rendered: drawn, hit-tested and measured.
enum class Mode { Draw, HitTest, Measure };

Rendering RenderIn(Mode mode, const TRect& rect, const std::string& text,
                   const RenderMarkupParams* base = nullptr) {
    Rendering r(rect);
    if (base != nullptr) r.Params = *base;
    r.Params.Rect = rect;
    r.Params.HitTestOnly = mode == Mode::HitTest;
    r.Params.MeasureOnly = mode == Mode::Measure;
    r.Render(text);
    return r;
}

// Markup values past what any line can hold. With the default font a character
// is 6 pixels wide and a line 13 pixels high; the rectangle is (0, 0, 200, 100),
// so lines start at x = 1.
TEST(IntegerLimits, MarkupNumbersAtTheEndsOfIntStopThere) {
    struct Case {
        const char* text;
        int maxLineWidth;
        int totalHeight;
        int firstRunLeft;  // where the drawing pass puts the first run
    };
    const Case cases[] = {
        // The indent moves the line as far right as int goes.
        {"<P indent=\"2147483647\">ab", 12, 13, INT_MAX},
        {"<P indent=\"$7FFFFFFF\">ab", 12, 13, INT_MAX},
        // Right-aligned at 200 - 12, then moved to the far left: that fits, exactly.
        {"<P align=\"right\" indent=\"-2147483648\">ab", 12, 13, 188 + INT_MIN},
        {"<P align=\"center\" indent=\"-2147483648\">ab", 12, 13, 94 + INT_MIN},
        // "$FFFFFFFF" reads as -1, "4294967296" as its first nine digits.
        {"<P indent=\"$FFFFFFFF\">ab", 12, 13, 0},
        {"<P indent=\"4294967296\">ab", 12, 13, 429496730},
        // A tab to the end of int fills the line; the text goes on the next one.
        {"<IN x=\"2147483647\">ab", INT_MAX, 26, 1},
        {"<IN x=\"-2147483648\">ab", 12, 13, 1},
        // Any point size is drawn at most 1000 pixels high (1002 with leading).
        {"<FONT size=\"2147483647\">ab", 1000, 1002, 1},
        {"<FONT size=\"-2147483648\">ab", 1000, 1002, 1},
        {"<FONT size=\"4294967296\">ab", 1000, 1002, 1},
    };
    for (const Case& c : cases) {
        for (Mode mode : {Mode::Draw, Mode::HitTest, Mode::Measure}) {
            const Rendering r = RenderIn(mode, Rect(0, 0, 200, 100), c.text);
            EXPECT_EQ(r.Outputs.MaxLineWidth, c.maxLineWidth) << c.text;
            EXPECT_EQ(r.Outputs.TotalHeight, c.totalHeight) << c.text;
            if (mode != Mode::Draw) continue;
            ASSERT_FALSE(r.Runs().empty()) << c.text;
            EXPECT_EQ(r.Runs()[0].Rect.Left, c.firstRunLeft) << c.text;
        }
    }
}

// A tab to near the end of int, without wrapping: the run that goes past it is
// placed all the same, and it and its error mark reach the last column int counts.
TEST(IntegerLimits, ARunAtTheRightEndOfIntIsDrawnUpToIt) {
    RenderMarkupParams params;
    params.WordWrap = false;
    const Rendering r =
        RenderIn(Mode::Draw, Rect(0, 0, INT_MAX, 100), "<E><IN x=\"2147483640\">ab</E>", &params);
    EXPECT_EQ(r.Outputs.MaxLineWidth, INT_MAX);
    const Record run = r.Run("ab");
    EXPECT_EQ(run.Rect.Left, 2147483640);
    EXPECT_EQ(run.Shown, "...");  // 7 pixels left to the end of int
    const std::vector<Record> marks = r.Of(Op::LineTo);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks.back().Points[1].X, INT_MAX);
}

// The same text in the same size of rectangle, moved to either end of int: the
// layout is the same, only moved, where the coordinates fit; the one that does
// not (the shadow, 3 pixels past the run) stops at the end of int.
TEST(IntegerLimits, ARectangleAtTheEndsOfIntLaysOutExactlyLikeOneAtTheOrigin) {
    const std::string text =
        "<P align=\"center\" bgcolor=\"clred\">one <B>two</B> <SH>three</SH> four</P>"
        "<HR><UL><LI>item<LI>next</UL><A href=\"t\">anchor text</A> tail<SUB>2</SUB>";
    RenderMarkupParams params;
    params.FocusAnchor = 0;
    params.ShadowOffset = 3;
    const Rendering origin = RenderIn(Mode::Draw, Rect(0, 0, 120, 200), text, &params);
    const std::pair<int, int> moves[] = {
        {INT_MIN, INT_MIN}, {INT_MAX - 120, INT_MAX - 200}, {INT_MIN, INT_MAX - 200}};
    for (const auto& [dx, dy] : moves) {
        const Rendering moved =
            RenderIn(Mode::Draw, Rect(dx, dy, dx + 120, dy + 200), text, &params);
        EXPECT_EQ(moved.Outputs.MaxLineWidth, origin.Outputs.MaxLineWidth);
        EXPECT_EQ(moved.Outputs.TotalHeight, origin.Outputs.TotalHeight);
        ASSERT_EQ(moved.Canvas.Records.size(), origin.Canvas.Records.size()) << dx << "," << dy;
        for (size_t i = 0; i < origin.Canvas.Records.size(); ++i) {
            const Record& a = origin.Canvas.Records[i];
            const Record& b = moved.Canvas.Records[i];
            if (a.Kind == Op::MoveTo || a.Kind == Op::LineTo) {
                for (size_t k = 0; k < a.Points.size(); ++k)
                    EXPECT_EQ(b.Points[k],
                              (FixedMetricsCanvas::Point{ClampAdd(a.Points[k].X, dx),
                                                         ClampAdd(a.Points[k].Y, dy)}));
                continue;
            }
            const TRect& r = a.Rect;
            EXPECT_EQ(b.Rect, (TRect{ClampAdd(r.Left, dx), ClampAdd(r.Top, dy),
                                     ClampAdd(r.Right, dx), ClampAdd(r.Bottom, dy)}))
                << i;
        }
    }
}

// Rectangles whose width or height int cannot count, or that are turned inside
// out: nothing wraps in them, and each line is as wide as in a wide rectangle.
TEST(IntegerLimits, HugeAndInsideOutRectanglesLayOutLikeAWideOne) {
    const char* const texts[] = {
        "<P align=\"right\">words that would <A href=\"t\">wrap</A> in a narrow one",
        "<P align=\"center\" indent=\"-2147483648\">more <B>words</B> than fit",
        "<UL><LI>item <SH>shadowed</SH> <IN x=\"2147483647\">",
    };
    const TRect rects[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 0, INT_MIN, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, INT_MIN},
    };
    for (const char* text : texts) {
        const Rendering wide = RenderIn(Mode::Measure, Rect(0, 0, 100000, 100000), text);
        ASSERT_EQ(wide.Outputs.TotalHeight, 13) << text;  // one line
        for (const TRect& rect : rects) {
            for (Mode mode : {Mode::Draw, Mode::HitTest, Mode::Measure}) {
                RenderMarkupParams params;
                params.X = rect.Right;
                params.Y = rect.Bottom;
                params.FocusAnchor = 0;
                params.ShadowOffset = INT_MIN;
                const Rendering r = RenderIn(mode, rect, text, &params);
                EXPECT_EQ(r.Outputs.MaxLineWidth, wide.Outputs.MaxLineWidth) << text;
                EXPECT_EQ(r.Outputs.TotalHeight, 13) << text;
                EXPECT_FALSE(r.Result) << text;
            }
        }
    }
}

// The point and the shadow offset at the ends of int.
TEST(IntegerLimits, PointsAndShadowOffsetsAtTheEndsOfInt) {
    // A right-aligned anchor moved to the far left is still found under the point.
    RenderMarkupParams params;
    params.X = INT_MIN + 190;
    params.Y = 5;
    const std::string farLeft = "<P align=\"right\" indent=\"-2147483648\"><A href=\"t\">ab</A>";
    const Rendering hit = RenderIn(Mode::HitTest, Rect(0, 0, 200, 100), farLeft, &params);
    EXPECT_TRUE(hit.Result);
    EXPECT_EQ(hit.Outputs.AnchorAtPoint, "t");
    EXPECT_EQ(hit.Outputs.AnchorRectAtPoint, (TRect{188 + INT_MIN, 0, 200 + INT_MIN, 13}));

    for (const auto& [x, y] :
         {std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MAX}}) {
        params.X = x;
        params.Y = y;
        const Rendering miss = RenderIn(Mode::HitTest, Rect(0, 0, 200, 100),
                                        "<A href=\"t\">ab <IMG src=\"IDX:0\"></A>", &params);
        EXPECT_FALSE(miss.Result);
        EXPECT_EQ(miss.Outputs.AnchorIndexAtPoint, -1);
    }

    struct Shadow {
        int offset;
        TRect rect;  // of the shadow run, drawn first
    };
    for (const Shadow& s : {Shadow{INT_MAX, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
                            Shadow{INT_MIN, {1 + INT_MIN, INT_MIN, 200 + INT_MIN, 13 + INT_MIN}}}) {
        params = RenderMarkupParams{};
        params.ShadowOffset = s.offset;
        const Rendering r = RenderIn(Mode::Draw, Rect(0, 0, 200, 100), "<SH>ab</SH>", &params);
        ASSERT_EQ(r.Runs().size(), 2u);
        EXPECT_EQ(r.Runs()[0].Rect, s.rect) << s.offset;
        EXPECT_EQ(r.Runs()[1].Rect, (TRect{1, 0, 200, 13}));
    }
}

// WIDTH and HEIGHT as large as int goes, at any resolution, give an image as
// large as int goes; the text after it starts the next line.
TEST(IntegerLimits, ImageSizesStopAtTheLargestInt) {
    FakePictureContainer container;
    container.Add("INFO", 32, 32, 0x111);
    const std::string huge = "<IMG src=\"INFO\" width=\"2147483647\" height=\"2147483647\">x";
    for (int ppi : {96, 192}) {
        for (Mode mode : {Mode::Draw, Mode::HitTest, Mode::Measure}) {
            Rendering r(Rect(0, 0, 200, 100));
            r.Canvas.SetPixelsPerInch(ppi);
            r.Params.PictureContainer = &container;
            r.Params.HitTestOnly = mode == Mode::HitTest;
            r.Params.MeasureOnly = mode == Mode::Measure;
            r.Render(huge);
            EXPECT_EQ(r.Outputs.MaxLineWidth, INT_MAX) << ppi;
            EXPECT_EQ(r.Outputs.TotalHeight, INT_MAX) << ppi;
            if (mode != Mode::Draw) continue;
            const std::vector<Record> drawn = r.Of(Op::DrawBitmap);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].Rect, (TRect{1, 0, INT_MAX, INT_MAX}));
        }
    }
    // Sizes below 1 are not sizes: the picture keeps its own.
    Rendering r(Rect(0, 0, 200, 100));
    r.Params.PictureContainer = &container;
    r.Render("<IMG src=\"INFO\" width=\"-2147483648\" height=\"-2147483648\">x");
    EXPECT_EQ(r.Run("x").Rect.Left, 33);
}

// A scale factor of any double: stretched images end where int does, or are
// not drawn at all when the factor is not a number; their room in the line is
// their own size whatever the factor.
TEST(IntegerLimits, ImageScalesOfAnyDoubleStayInsideInt) {
    struct Case {
        double scale;
        bool drawn;
        TRect rect;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1e300, true, {1, 0, INT_MAX, INT_MAX}},
        {infinity, true, {1, 0, INT_MAX, INT_MAX}},
        {-1e300, false, {}},
        {std::numeric_limits<double>::quiet_NaN(), false, {}},
        {2.0, true, {1, 0, 33, 32}},
    };
    for (const Case& c : cases) {
        FakeImageList images(1, 16, 16);
        Rendering r(Rect(0, 0, 200, 100));
        r.Params.Images = &images;
        r.Params.ScaleImages = true;
        r.Params.ImageScale = c.scale;
        r.Render("<IMG src=\"IDX:0\">x");
        EXPECT_EQ(r.Run("x").Rect.Left, 17) << c.scale;
        const std::vector<Record> drawn = r.Of(Op::DrawBitmap);
        ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u) << c.scale;
        if (c.drawn) {
            EXPECT_EQ(drawn[0].Rect, c.rect) << c.scale;
        }
    }
}

// A page background over a rectangle as large as int counts tiles only what the
// device shows: the tiles that meet it, where they lie in the whole tiling.
TEST(IntegerLimits, APageBackgroundAsLargeAsIntTilesOnlyWhatTheDeviceShows) {
    FakePictureContainer container;
    container.Add("TILE", 10, 10, 0x111);
    Rendering r(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    r.Canvas.SetDeviceArea(Rect(0, 0, 30, 20));
    r.Params.PictureContainer = &container;
    r.Render("<BODY background=\"TILE\">");
    const std::vector<Record> tiled = r.Of(Op::DrawTiledBitmap);
    ASSERT_EQ(tiled.size(), 1u);
    const std::vector<TRect> tiles = TilesOf(tiled[0]);
    // INT_MIN + 214748364 * 10 = -8: the tile columns and rows from there.
    std::vector<TRect> expected;
    for (int y : {-8, 2, 12})
        for (int x : {-8, 2, 12, 22}) expected.push_back(Rect(x, y, x + 10, y + 10));
    EXPECT_EQ(tiles, expected);
}

// A list as deep as int goes: the indent stops at the right end of int, and
// one more level stays the deepest.
TEST(IntegerLimits, ListDepthStopsAtTheLargestInt) {
    FixedMetricsCanvas canvas;
    RenderMarkupParams params;
    params.Rect = Rect(0, 0, 200, 100);
    RenderMarkupOutputs outputs;
    RenderContext context(canvas, params, outputs);
    context.MeasuringOnly = false;
    context.RunRect = Rect(1, 0, 200, 13);
    context.ListDepth = INT_MAX;

    MarkupText deeper("<UL>");
    HandleTagAtFront(context, deeper);
    EXPECT_EQ(context.ListDepth, INT_MAX);
    HandleListItem(context);
    EXPECT_EQ(context.LineWidth, INT_MAX);
    EXPECT_EQ(context.RunRect.Left, INT_MAX);
    ASSERT_EQ(canvas.Records.size(), 1u);  // the bullet
    EXPECT_EQ(canvas.Records[0].Rect.Left, INT_MAX);
}

}  // namespace
}  // namespace htmlpopup
