// Anchor outlines on the fixed-metrics canvas: the target, the drawn text and the
// focus frames of one anchor, also across lines, around styled or shadowed runs,
// around images only, and for anchors that are not in the text.
#include <gtest/gtest.h>

#include "AnchorOutline.h"
#include "renderer/FakeSources.h"
#include "renderer/RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

// One row: the markup is drawn into rect, and index picks the anchor, counted from 0 in the order
// of the text. pieces holds one frame for each line the anchor touches, from top to bottom; the
// comparison depends on that order.
struct OutlineCase {
    const char* name;
    TRect rect;
    std::string text;
    int index;
    std::string target;
    std::string drawnText;
    std::vector<TRect> pieces;
};

const TRect kWide = Rect(0, 0, 200, 100);

const OutlineCase kCases[] = {
    {"first of two",
     kWide,
     "<A href=\"s\">x</A> xy <A href=\"t\">ab</A>",
     0,
     "s",
     "x",
     {Rect(0, 0, 8, 13)}},
    {"second of two",
     kWide,
     "<A href=\"s\">x</A> xy <A href=\"t\">ab</A>",
     1,
     "t",
     "ab",
     {Rect(30, 0, 44, 13)}},
    {"over two lines",
     Rect(0, 0, 40, 100),
     "ab <A href=\"t\">cd ef</A>",
     0,
     "t",
     "cd ef",
     {Rect(18, 0, 38, 13), Rect(0, 13, 14, 26)}},
    {"over four lines",
     Rect(0, 0, 60, 200),
     "Read this: <A href=\"long\">a link that needs more</A> after",
     0,
     "long",
     "a link that needs more",
     {Rect(36, 13, 50, 26), Rect(1, 26, 32, 39), Rect(1, 39, 32, 52), Rect(1, 52, 38, 65),
      Rect(0, 65, 26, 78)}},
    {"styled runs inside",
     kWide,
     "<A href=\"u\">very <B>bold</B> link</A> after",
     0,
     "u",
     "very bold link",
     {Rect(0, 0, 86, 13)}},
    {"shadowed text reads once",
     kWide,
     "<A href=\"u\"><SHAD>dark</SHAD></A>",
     0,
     "u",
     "dark",
     {Rect(0, 0, 26, 13)}},
    {"beyond the last anchor", kWide, "<A href=\"s\">x</A>", 1, "", "", {}},
    {"no anchor asked for", kWide, "<A href=\"s\">x</A>", -1, "", "", {}},
};

class AnchorOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(AnchorOutlineTest, GivesTheAnchorsTargetTextAndFrames) {
    const OutlineCase& c = GetParam();
    FixedMetricsCanvas canvas;
    RenderMarkupParams params;
    params.Rect = c.rect;
    const AnchorOutline outline = OutlineAnchor(canvas, c.text, params, c.index);
    EXPECT_EQ(outline.Target, c.target);
    EXPECT_EQ(outline.Text, c.drawnText);
    EXPECT_EQ(outline.Pieces, c.pieces);
}

// GoogleTest allows only letters, digits and underscores in these names, so "first of two" becomes
// first_of_two. Names must stay distinct after the replacement.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorOutlineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(AnchorOutline, AnAnchorAroundImagesOnlyHasItsTargetAndNoText) {
    // Images lower and higher than the text.
    for (int height : {8, 30}) {
        SCOPED_TRACE(height);
        fakes::FakeImageList images(3, 16, height);
        FixedMetricsCanvas canvas;
        RenderMarkupParams params;
        params.Rect = kWide;
        params.Images = &images;
        const std::string text =
            "<A href=\"before\">ab</A> <A href=\"picture\"><IMG src=\"IDX:1\"></A> cd";
        const AnchorOutline outline = OutlineAnchor(canvas, text, params, 1);
        EXPECT_EQ(outline.Target, "picture");
        EXPECT_EQ(outline.Text, "");
        ASSERT_EQ(outline.Pieces.size(), 1u);
        // "ab " takes 3 * 6 = 18 pixels, and the image's 16 plus 2 for the frame end at 36. Top
        // and bottom are left unchecked, as the image height varies.
        EXPECT_EQ(outline.Pieces[0].Left, 18);
        EXPECT_EQ(outline.Pieces[0].Right, 36);
    }
}

}  // namespace
}  // namespace htmlpopup
