/*
 * Pins down the arithmetic and the recording of FixedMetricsCanvas, on which the exact pixel
 * numbers of the rendering tests rest. Two tests set a font and flags and compare measured sizes;
 * the other two draw and read the result back from canvas.Records. A drawing call leaves a record
 * holding the brush, pen, clip and font state of that moment, while setters leave none, so the
 * order of setters and drawing calls decides what a record contains.
 */
#include <gtest/gtest.h>

#include "FixedMetricsCanvas.h"

namespace htmlpopup {
namespace {

// NoPrefix is left out, so "&" is resolved by default; single cases add or remove flags to show
// what one flag changes.
constexpr unsigned kRunFlags =
    TextFlag::Bottom | TextFlag::SingleLine | TextFlag::ExpandTabs | TextFlag::ExternalLeading;

TFont FontOfSize(int size) {
    TFont font;
    font.Size = size;
    return font;
}

TEST(FixedMetricsCanvas, FontMetricsDependOnThePointSizeOnly) {
    struct Case {
        int size;
        int height;  // text height: MulDiv(size, 96, 72) + 2
        int charWidth;
    };
    // Size 10 gives MulDiv(10, 96, 72) = 13 and a height of 15; the character width is half of the
    // 13, rounded up, so 7. A negative size measures like its positive one, and size 0 leaves only
    // the 2 extra pixels.
    const Case cases[] = {{8, 13, 6},   {10, 15, 7}, {12, 18, 8},
                          {16, 23, 11}, {0, 2, 0},   {-8, 13, 6}};
    // The device resolution is reported but must not change the text metrics: tests that render at
    // 120 ppi count on unchanged character widths.
    for (int ppi : {96, 120}) {
        FixedMetricsCanvas canvas(ppi);
        EXPECT_EQ(canvas.PixelsPerInchX(), ppi);
        EXPECT_EQ(canvas.PixelsPerInchY(), ppi);
        for (const Case& c : cases) {
            TFont font = FontOfSize(c.size);
            font.Style.Bold = true;  // the style changes nothing
            canvas.SetFont(font);
            EXPECT_EQ(canvas.TextHeight("gh"), c.height) << c.size;
            // An empty text still has the full height of its font.
            EXPECT_EQ(canvas.TextHeight(""), c.height) << c.size;
            EXPECT_EQ(canvas.TextWidth("abc"), 3 * c.charWidth) << c.size;
            EXPECT_EQ(canvas.MeasureRun("abc", kRunFlags), (TSize{3 * c.charWidth, c.height}));
        }
    }
}

TEST(FixedMetricsCanvas, RunsResolvePrefixesAndTabs) {
    FixedMetricsCanvas canvas;
    struct Case {
        const char* text;
        unsigned flags;
        int width;
    };
    // All at 6 pixels a character. With NoPrefix the four bytes of "a&&b" all count, 24; without
    // ExpandTabs the tab is one plain character, so "\tx" is 12.
    const Case cases[] = {
        {"a&&b", kRunFlags, 18},  // "&&" shows one "&"
        {"&ab", kRunFlags, 12},   // a single "&" is not shown
        {"ab&", kRunFlags, 12},
        {"a&&b", kRunFlags | TextFlag::NoPrefix, 24},
        {"\tx", kRunFlags, 54},            // the tab goes to 8 characters (48)
        {"abcdefghi\tx", kRunFlags, 102},  // past one stop: on to the next (96)
        {"\tx", kRunFlags & ~TextFlag::ExpandTabs, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas.MeasureRun(c.text, c.flags).Width, c.width) << c.text;
    EXPECT_EQ(canvas.TextWidth("a&&b\t"), 30);  // plain width counts every byte
}

TEST(FixedMetricsCanvas, RecordsRunsWithTheirStateAndEllipsis) {
    FixedMetricsCanvas canvas;
    canvas.SetBrushColor(clYellow);
    canvas.SetPenColor(clRed);
    canvas.SetClipRect(TRect{0, 0, 50, 50});
    canvas.DrawRun("a&&b", TRect{10, 0, 100, 13}, kRunFlags);
    canvas.ClearClip();
    // The text needs 48 pixels and has 40. The dots take 18, which leaves 22: room for three
    // characters, since a fourth would make 42.
    canvas.DrawRun("abcdefgh", TRect{0, 0, 40, 13}, kRunFlags | TextFlag::EndEllipsis);
    canvas.DrawRun("abcdef", TRect{0, 0, 36, 13}, kRunFlags | TextFlag::EndEllipsis);

    // An ASSERT, because the indexing below needs all three records. The setters and ClearClip
    // must not have added any.
    ASSERT_EQ(canvas.Records.size(), 3u);
    const auto& first = canvas.Records[0];
    EXPECT_EQ(first.Kind, FixedMetricsCanvas::Op::DrawRun);
    EXPECT_EQ(first.Text, "a&&b");
    EXPECT_EQ(first.Shown, "a&b");
    EXPECT_EQ(first.Rect, (TRect{10, 0, 100, 13}));
    EXPECT_EQ(first.BrushColor, clYellow);
    EXPECT_FALSE(first.BrushClear);
    EXPECT_EQ(first.PenColor, clRed);
    EXPECT_TRUE(first.Clipped);
    EXPECT_EQ(first.Clip, (TRect{0, 0, 50, 50}));
    EXPECT_FALSE(canvas.Records[1].Clipped);
    EXPECT_EQ(canvas.Records[1].Shown, "abc...");  // 3 * 6 + 18 <= 40
    EXPECT_EQ(canvas.Records[2].Shown, "abcdef");  // fits exactly: not cut
}

TEST(FixedMetricsCanvas, KeepsBrushPenAndTurnedFontLikeAPlatformCanvas) {
    FixedMetricsCanvas canvas;
    EXPECT_EQ(canvas.BrushColor(), clWhite);
    EXPECT_FALSE(canvas.BrushClear());
    canvas.SetBrushClear();
    EXPECT_TRUE(canvas.BrushClear());
    canvas.SetBrushColor(clBlue);  // a colour makes it solid
    EXPECT_FALSE(canvas.BrushClear());
    canvas.SetBrushColor(clNone);  // clNone makes it clear
    EXPECT_TRUE(canvas.BrushClear());

    canvas.SelectTurnedFont(90);
    canvas.DrawPlainText("x", TRect{1, 2, 3, 4});
    EXPECT_TRUE(canvas.Records.back().Turned);
    EXPECT_EQ(canvas.Records.back().TurnAngle, 90);
    canvas.SetFont(FontOfSize(10));  // a new font replaces the turned one
    EXPECT_FALSE(canvas.Turned());
    canvas.SelectTurnedFont(45);
    canvas.RestoreDeviceFont();
    EXPECT_FALSE(canvas.Turned());

    // MoveTo only sets the start; the record of LineTo carries both ends.
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 6);
    const auto& line = canvas.Records.back();
    ASSERT_EQ(line.Points.size(), 2u);
    EXPECT_EQ(line.Points[0], (FixedMetricsCanvas::Point{1, 2}));
    EXPECT_EQ(line.Points[1], (FixedMetricsCanvas::Point{5, 6}));

    Bitmap bitmap;
    bitmap.Width = 16;
    bitmap.Height = 8;
    canvas.DrawBitmap(TRect{0, 0, 32, 16}, bitmap, false);
    // The record keeps the bitmap's own size, not that of the 32 by 16 rectangle it is drawn into,
    // so tests can tell a stretched bitmap from one drawn at its size.
    EXPECT_EQ(canvas.Records.back().BitmapSize, (TSize{16, 8}));
    EXPECT_FALSE(canvas.Records.back().BitmapTransparent);
}

}  // namespace
}  // namespace htmlpopup
