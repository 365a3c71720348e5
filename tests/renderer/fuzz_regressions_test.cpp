// Inputs the markup fuzzer (fuzz/fuzz_markup.cpp) found faults with, kept as
// tests: each states what the rendering must do with the input instead.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "FakeSources.h"
#include "FixedMetricsCanvas.h"
#include "RenderMarkup.h"
#include "RenderTestSupport.h"

namespace htmlpopup {
namespace {

constexpr unsigned kRunFlags =
    TextFlag::Bottom | TextFlag::SingleLine | TextFlag::ExpandTabs | TextFlag::ExternalLeading;

// A FONT SIZE of any number is a point size: the fixed metrics stop at 1000
// pixels (750 points), so tab stops and run widths of absurd sizes cannot overflow.
TEST(FuzzRegressions, AbsurdPointSizesKeepTheFixedMetricsBounded) {
    struct Case {
        int size;
        int height;  // text height
    };
    const Case cases[] = {{749, 1001},     {750, 1002},     {751, 1002},        {-751, 1002},
                          {INT_MAX, 1002}, {INT_MIN, 1002}, {-1036372537, 1002}};
    for (const Case& c : cases) {
        FixedMetricsCanvas canvas;
        TFont font;
        font.Size = c.size;
        canvas.SetFont(font);
        EXPECT_EQ(canvas.TextHeight("gh"), c.height) << c.size;
        const int charWidth = (c.height - 2 + 1) / 2;
        // "a", a tab to the first stop at 8 characters, "b".
        EXPECT_EQ(canvas.MeasureRun("a\tb", kRunFlags).Width, 9 * charWidth) << c.size;
    }
}

TEST(FuzzRegressions, AFontTagWithAnAbsurdSizeLaysOutLikeTheLargestFont) {
    FixedMetricsCanvas canvas;
    RenderMarkupParams params;
    params.Rect = TRect{0, 0, 100000, 100};
    params.MeasureOnly = true;
    RenderMarkupOutputs huge;
    RenderMarkup(canvas, "<FONT size=\"-1036372537\">a\tb c</FONT>", params, huge);
    RenderMarkupOutputs largest;
    RenderMarkup(canvas, "<FONT size=\"750\">a\tb c</FONT>", params, largest);
    EXPECT_EQ(huge.TotalHeight, 1002);
    EXPECT_EQ(huge.MaxLineWidth, largest.MaxLineWidth);
    EXPECT_EQ(huge.MaxLineWidth, (8 + 3) * 500);  // "a", the tab stop, "b c"
}

// A file icon drawn at its own size where the line starts 3 pixels before the end
// of int: its right edge stops there (the sum overflowed).
TEST(FuzzRegressions, AFileIconAtTheRightEndOfIntEndsThere) {
    fakes::FakeIconSource icons;
    testing::Rendering r(TRect{INT_MAX - 4, 0, INT_MAX, 100});
    r.Params.FileIcons = &icons;
    r.Render("<IMG src=\"SSYS:3\"><IMG src=\"LSYS:3\">");
    const std::vector<testing::Record> drawn = r.Of(testing::Op::DrawBitmap);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].Rect, (TRect{INT_MAX - 3, 0, INT_MAX, 16}));
    EXPECT_EQ(drawn[1].Rect, (TRect{INT_MAX, 0, INT_MAX, 32}));
}

// A rule under a line whose bottom is the end of int is drawn on that last row
// (the row under the text overflowed).
TEST(FuzzRegressions, ARuleUnderALineAtTheBottomEndOfIntStaysOnItsLastRow) {
    testing::Rendering r(TRect{0, INT_MAX - 5, 200, INT_MAX});
    r.Render("<HR>");
    const std::vector<testing::Record> lines = r.Of(testing::Op::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points[0], (FixedMetricsCanvas::Point{1, INT_MAX}));
    EXPECT_EQ(lines[0].Points[1], (FixedMetricsCanvas::Point{200, INT_MAX}));
}

// Page background tags of a one-pixel picture on a screen-sized device: each
// tiles it in one call. Drawn tile by tile, every tag made 16 million calls.
TEST(FuzzRegressions, EachPageBackgroundOfATinyPictureIsOneTiledCall) {
    fakes::FakePictureContainer container;
    container.Add("DOT", 1, 1, 0x123);
    testing::Rendering r(TRect{-5000, -5000, 5000, 5000});
    r.Canvas.SetDeviceArea(TRect{-2048, -2048, 2048, 2048});
    r.Params.PictureContainer = &container;
    std::string text;
    for (int i = 0; i < 100; ++i) text += "<BODY background=\"DOT\">x";
    r.Render(text);
    EXPECT_TRUE(r.Of(testing::Op::DrawBitmap).empty());
    const std::vector<testing::Record> tiled = r.Of(testing::Op::DrawTiledBitmap);
    ASSERT_EQ(tiled.size(), 100u);
    for (const testing::Record& record : tiled)
        EXPECT_EQ(record.Rect, (TRect{-2048, -2048, 2048, 2048}));
}

}  // namespace
}  // namespace htmlpopup
