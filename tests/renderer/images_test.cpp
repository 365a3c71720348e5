// Inline images and page backgrounds on the fixed-metrics canvas, and the icon,
// bitmap and picture-finding routines under them. With the default font a
// character is 6 pixels wide and text 13 pixels high; lines start at Rect.Left + 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeSources.h"
#include "FindPicture.h"
#include "RenderTestSupport.h"
#include "StretchBitmap.h"
#include "SystemIcons.h"

namespace htmlpopup {
namespace {

using fakes::FakeIconSource;
using fakes::FakeImageList;
using fakes::FakePicture;
using fakes::FakePictureCache;
using fakes::FakePictureContainer;
using testing::Op;
using testing::Record;
using testing::Rect;
using testing::Rendering;
using testing::TilesOf;

std::string Describe(const TRect& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
           std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ")";
}

::testing::AssertionResult SameRect(const TRect& actual, const TRect& expected) {
    // Gives an AssertionResult and not a bool, so that a failing EXPECT_TRUE prints both
    // rectangles.
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Describe(actual) << " instead of " << Describe(expected);
}

// Where the first record of a kind stands in the recorded order; -1 when none.
int IndexOf(const Rendering& r, Op kind, const std::string& text = {}) {
    // An empty text matches a record of the kind whatever its text; otherwise the text must match
    // in full.
    for (size_t i = 0; i < r.Canvas.Records.size(); ++i) {
        const Record& record = r.Canvas.Records[i];
        if (record.Kind == kind && (text.empty() || record.Text == text))
            return static_cast<int>(i);
    }
    return -1;
}

// ---- Image-list images -----------------------------------------------------------

TEST(InlineImageList, LaysOutAtTheDeviceResolutionAndDrawsAtItsOwnSize) {
    struct Case {
        int ppi;
        int textLeft;  // the run after the image
        int lineHeight;
    };
    for (const Case c : {Case{96, 17, 16}, Case{120, 21, 20}}) {
        SCOPED_TRACE(c.ppi);
        FakeImageList images(4, 16, 16);
        Rendering r;
        r.Canvas.SetPixelsPerInch(c.ppi);
        r.Params.Images = &images;
        r.Render("<IMG src=\"IDX:2\">ab");

        ASSERT_EQ(images.Draws.size(), 1u);
        EXPECT_EQ(images.Draws[0].Index, 2);
        ASSERT_EQ(r.Of(Op::DrawBitmap).size(), 1u);
        EXPECT_TRUE(SameRect(r.Of(Op::DrawBitmap)[0].Rect, Rect(1, 0, 17, 16)));
        EXPECT_TRUE(SameRect(r.Run("ab").Rect, Rect(c.textLeft, 0, 200, c.lineHeight)));
        EXPECT_EQ(r.Outputs.TotalHeight, c.lineHeight);
        // The width counts from the line start, so the 1 pixel before it comes off again: at 96
        // ppi 16 for the image and 12 for "ab" make 28.
        EXPECT_EQ(r.Outputs.MaxLineWidth, c.textLeft - 1 + 12);
    }
}

TEST(InlineImageList, IndexesOutsideTheListAndAMissingList) {
    struct Case {
        const char* source;
        bool withList;
        bool drawn;
        int textLeft;
    };
    // The list has 4 images, so 3 is the last index that draws. An image that takes room puts the
    // run at 1 + 16 = 17; a source that yields none leaves the run at the line start, 1.
    const Case cases[] = {
        {"IDX:3", true, true, 17},
        {"IDX:-1", true, false, 17},  // passes the count test: takes room, draws nothing
        {"IDX:4", true, false, 1},
        {"IDX:2", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        FakeImageList images(4, 16, 16);
        Rendering r;
        if (c.withList) r.Params.Images = &images;
        r.Render(std::string("<IMG src=\"") + c.source + "\">ab");
        EXPECT_EQ(r.Of(Op::DrawBitmap).size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(r.Run("ab").Rect.Left, c.textLeft);
    }
}

TEST(InlineImageList, AnIndexAlsoNamesAContainerPicture) {
    FakePictureContainer container;
    FakePicture& two = container.Add("2", 10, 8, 0x22);
    Rendering r;
    r.Params.PictureContainer = &container;
    // No image list is set here, so the number after "IDX:" is used as a container key.
    r.Render("<IMG src=\"IDX:2\">ab");

    ASSERT_FALSE(container.LookedUpKeys.empty());
    EXPECT_EQ(container.LookedUpKeys[0], "2");
    ASSERT_EQ(two.DrawRects.size(), 1u);
    EXPECT_TRUE(SameRect(two.DrawRects[0], Rect(1, 0, 11, 8)));
    EXPECT_EQ(r.Run("ab").Rect.Left, 11);
}

TEST(InlineImageList, ScaledImagesAreStretchedWithHalvesRoundedToEven) {
    struct Case {
        int width, height;
        double scale;
        TRect drawn;
    };
    // The right and bottom edges are the line start plus the scaled size: 16 * 1.5 = 24 gives 1 +
    // 24 = 25 and 0 + 24 = 24. Two halves in a row, such as 22.5 and 17.5, tell rounding to even
    // from rounding up, which would give 23 and 18.
    const Case cases[] = {
        {16, 16, 1.5, Rect(1, 0, 25, 24)},
        {18, 14, 1.25, Rect(1, 0, 23, 18)},  // 22.5 -> 22, 17.5 -> 18
        {5, 7, 0.5, Rect(1, 0, 3, 4)},       // 2.5 -> 2, 3.5 -> 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        FakeImageList images(3, c.width, c.height);
        Rendering r;
        r.Params.Images = &images;
        r.Params.ScaleImages = true;
        r.Params.ImageScale = c.scale;
        r.Render("<IMG src=\"IDX:1\">ab");

        // A scaled image is copied out of the list into a bitmap and that bitmap is stretched, so
        // the list's own drawing is not used.
        EXPECT_TRUE(images.Draws.empty());
        EXPECT_EQ(images.CopiedIndexes, std::vector<int>{1});
        const std::vector<Record> bitmaps = r.Of(Op::DrawBitmap);
        ASSERT_EQ(bitmaps.size(), 1u);
        EXPECT_TRUE(SameRect(bitmaps[0].Rect, c.drawn));
        EXPECT_FALSE(bitmaps[0].BitmapTransparent);
        // The bitmap arrives at the list's size; the scaling lies in the rectangle alone.
        EXPECT_EQ(bitmaps[0].BitmapSize, (TSize{c.width, c.height}));
        // The layout keeps the list's size; only the drawing is scaled.
        EXPECT_EQ(r.Run("ab").Rect.Left, 1 + c.width);
    }
}

// ---- Pictures ------------------------------------------------------------------

TEST(InlinePicture, SourceIsTakenInCapitals) {
    FakePictureContainer container;
    FakePicture& info = container.Add("Info", 32, 32, 0x11);
    Rendering r;
    r.Params.PictureContainer = &container;
    // The picture is added as "Info", written as "info" and looked up as "INFO". It is still
    // found, so the fake container does not tell case apart.
    r.Render("<IMG src=\"info\">x");

    ASSERT_FALSE(container.LookedUpKeys.empty());
    EXPECT_EQ(container.LookedUpKeys[0], "INFO");
    ASSERT_EQ(info.DrawRects.size(), 1u);
    EXPECT_TRUE(SameRect(info.DrawRects[0], Rect(1, 0, 33, 32)));
}

TEST(InlinePicture, WidthAndHeightStretchOnlyTogether) {
    struct Case {
        int ppi;
        const char* size;
        TRect drawn;
        int textLeft;
        int lineHeight;
    };
    // With only one of the two attributes the picture keeps its natural 32 by 32. At 120 ppi the
    // layout takes 50 * 120 / 96 = 62.5, rounded to 63, and 20 * 120 / 96 = 25, so the run starts
    // at 64, but the picture is still drawn 50 by 20.
    const Case cases[] = {
        {96, " width=\"50\" height=\"20\"", Rect(1, 0, 51, 20), 51, 20},
        {96, " width=\"50\"", Rect(1, 0, 33, 32), 33, 32},
        {96, " height=\"20\"", Rect(1, 0, 33, 32), 33, 32},
        {120, " width=\"50\" height=\"20\"", Rect(1, 0, 51, 20), 64, 25},  // 62.5 -> 63
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ppi) + c.size);
        FakePictureContainer container;
        FakePicture& logo = container.Add("LOGO", 32, 32, 0x33);
        Rendering r;
        r.Canvas.SetPixelsPerInch(c.ppi);
        r.Params.PictureContainer = &container;
        // The size texts start with a blank, so they can follow the closing quote of the source
        // directly.
        r.Render(std::string("<IMG src=\"logo\"") + c.size + ">x");

        ASSERT_EQ(logo.DrawRects.size(), 1u);
        EXPECT_TRUE(SameRect(logo.DrawRects[0], c.drawn));
        EXPECT_TRUE(SameRect(r.Run("x").Rect, Rect(c.textLeft, 0, 200, c.lineHeight)));
    }
}

TEST(InlinePicture, AnImageThatDoesNotFitBeginsTheNextLine) {
    // "aaaaa " takes 36 of the 66 pixels of the line, leaving 30.
    struct Case {
        int width;
        TRect drawn;
        int totalHeight;
    };
    // The image would start at 1 + 36 = 37. A width of 40 exceeds the 30 left and moves to y = 13;
    // both lines stay 13 high although the picture has only 10, hence 26. Only an image narrower
    // than the whole line is moved: at 66 or more it stays and runs past the right edge.
    const Case cases[] = {
        {40, Rect(1, 13, 41, 23), 26},   // to the next line
        {30, Rect(37, 0, 67, 10), 13},   // just fits
        {66, Rect(37, 0, 103, 10), 13},  // as wide as the line: placed anyway
        {70, Rect(37, 0, 107, 10), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        FakePictureContainer container;
        FakePicture& picture = container.Add("WIDE", c.width, 10, 0x44);
        // Lines start at 1, so a rectangle 67 wide gives a line of 66 pixels.
        Rendering r(Rect(0, 0, 67, 100));
        r.Params.PictureContainer = &container;
        r.Render("aaaaa <IMG src=\"wide\">");

        ASSERT_EQ(picture.DrawRects.size(), 1u);
        EXPECT_TRUE(SameRect(picture.DrawRects[0], c.drawn));
        EXPECT_TRUE(SameRect(r.Run("aaaaa ").Rect, Rect(1, 0, 67, 13)));
        EXPECT_EQ(r.Outputs.TotalHeight, c.totalHeight);
    }
}

TEST(InlinePicture, TallPictureHangsFromTheLineTopAndAlignLiftsTheText) {
    struct Case {
        const char* align;
        int textBottom;  // both runs, also the one before the image
    };
    // The line is as high as the picture, 40. At the top the text box ends at its own height, 13;
    // in the middle it ends at 40 - 13 = 27. Without the attribute the text sits at the bottom.
    const Case cases[] = {
        {"", 40},
        {" align=\"top\"", 13},
        {" align=\"middle\"", 27},  // (40 - 13) / 2 = 13 above the bottom
        {" align=\"bottom\"", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        FakePictureContainer container;
        FakePicture& tall = container.Add("TALL", 20, 40, 0x55);
        Rendering r;
        r.Params.PictureContainer = &container;
        r.Render(std::string("x<IMG src=\"tall\"") + c.align + ">y");

        ASSERT_EQ(tall.DrawRects.size(), 1u);
        EXPECT_TRUE(SameRect(tall.DrawRects[0], Rect(7, 0, 27, 40)));
        // The run before the image moves too, so the whole line has to be laid out before its
        // first run is drawn.
        EXPECT_EQ(r.Run("x").Rect.Bottom, c.textBottom);
        EXPECT_EQ(r.Run("y").Rect.Bottom, c.textBottom);
        EXPECT_EQ(r.Run("y").Rect.Left, 27);
        EXPECT_EQ(r.Outputs.TotalHeight, 40);
    }
}

TEST(InlinePicture, AnimatedPictureClearsItsBoxAndDrawsTheFrameAtItsOffset) {
    // The same picture with several frames and with one: layout and offset agree, and only the
    // clearing of the box differs.
    for (const int frames : {3, 1}) {
        SCOPED_TRACE(frames);
        FakePictureContainer container;
        FakePicture& anim = container.Add("ANIM", 20, 10, 0x66);
        // The layout size is kept apart from the 20 by 10 frame. The text follows at 1 + 40 = 41,
        // and the frame is drawn at its offset, from 1 + 5 = 6 and 0 + 7 = 7.
        anim.LayoutWidth = 40;
        anim.LayoutHeight = 30;
        anim.Frames = frames;
        anim.OffsetX = 5;
        anim.OffsetY = 7;
        Rendering r;
        // Has to be set before Render: the colour the brush has on entry is the one the box is
        // cleared with.
        r.Canvas.SetBrushColor(clInfoBk);
        r.Params.PictureContainer = &container;
        r.Render("<IMG src=\"anim\">b");

        ASSERT_EQ(anim.DrawRects.size(), 1u);
        EXPECT_TRUE(SameRect(anim.DrawRects[0], Rect(6, 7, 26, 17)));
        EXPECT_EQ(r.Run("b").Rect.Left, 41);
        const std::vector<Record> boxes = r.Of(Op::Rectangle);
        // A single frame needs no clearing, so there is no box, and the text after it is drawn
        // with a clear brush.
        if (frames == 1) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(r.Run("b").BrushClear);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(SameRect(boxes[0].Rect, Rect(1, 0, 41, 30)));
        EXPECT_EQ(boxes[0].BrushColor, clInfoBk);
        EXPECT_FALSE(boxes[0].BrushClear);
        // The pen takes the colour of the fill, so the box shows no outline.
        EXPECT_EQ(boxes[0].PenColor, clInfoBk);
        // The box count is asserted above, so IndexOf gives a real position for the rectangle. The
        // other order would wipe out the frame just drawn.
        EXPECT_LT(IndexOf(r, Op::Rectangle), IndexOf(r, Op::DrawBitmap));
        // The brush keeps the entry colour for the text that follows.
        EXPECT_EQ(r.Run("b").BrushColor, clInfoBk);
        EXPECT_FALSE(r.Run("b").BrushClear);
    }
}

TEST(InlinePicture, LocationIsLoadedOnceIntoTheCache) {
    FakePictureCache cache;
    // Stands in for the loading: whatever the location, the picture becomes 24 by 24.
    cache.Loader = [](FakePicture& picture, const std::string&) { picture.SetImage(24, 24); };
    FakePictureContainer container;
    Rendering r;
    r.Params.PictureCache = &cache;
    r.Params.PictureContainer = &container;
    // One Rendering and one cache serve all five passes, so the draws add up in the cached picture
    // while the load count must stay at 1.
    for (int i = 0; i < 5; ++i) r.Render("<IMG src=\"res://logo.gif\">x");

    ASSERT_EQ(cache.Size(), 1);
    EXPECT_EQ(cache.LoadFromLocationCalls(), 1);
    EXPECT_FALSE(cache.At(0).LoadInBackground);
    EXPECT_EQ(cache.At(0).CacheKey, "RES://LOGO.GIF");
    EXPECT_EQ(cache.At(0).DrawRects.size(), 5u);
    // The last run of the last pass starts at 1 + 24 = 25, so a picture from the cache takes the
    // same room as a freshly loaded one.
    EXPECT_EQ(r.Runs().back().Rect.Left, 25);
    EXPECT_TRUE(container.LookedUpKeys.empty());  // a location is no container name
}

TEST(InlinePicture, LocationThatLoadsNothingStaysEmptyAndIsNotLoadedAgain) {
    FakePictureCache cache;  // no loader: the picture stays empty
    Rendering r;
    r.Params.PictureCache = &cache;
    // The entry stays in the cache even though it is empty, and its presence alone prevents
    // another load in the second and third pass.
    for (int i = 0; i < 3; ++i) r.Render("<IMG src=\"file://missing.png\">x");

    EXPECT_EQ(cache.Size(), 1);
    EXPECT_EQ(cache.LoadFromLocationCalls(), 1);
    EXPECT_TRUE(cache.At(0).DrawRects.empty());
    // An empty picture takes no room: the text starts at the line start.
    EXPECT_EQ(r.Runs().back().Rect.Left, 1);
}

// ---- Images inside anchors -------------------------------------------------------

struct AnchoredImage {
    // Must stay declared before the two pictures, whose initialisers add to it. The references and
    // the pointer in Params lead into this very object, so a copy would still use the container of
    // the original.
    FakePictureContainer container;
    FakePicture& one = container.Add("ONE", 20, 20, 0x01);
    FakePicture& two = container.Add("TWO", 24, 24, 0x02);
    Rendering r;

    // The point and the mode are parameters because they have to be in Params before Render is
    // called.
    AnchoredImage(int x, int y, bool hitTestOnly) {
        r.Params.PictureContainer = &container;
        r.Params.X = x;
        r.Params.Y = y;
        r.Params.HitTestOnly = hitTestOnly;
    }
};

TEST(InlineImageAnchor, ImageUnderThePointIsAnAnchorHitWithoutAnIndex) {
    AnchoredImage a(10, 10, true);
    // Values no layout would give, so the check below shows that an image hit leaves this output
    // untouched.
    a.r.Outputs.AnchorRectAtPoint = Rect(-1, -2, -3, -4);
    a.r.Render("<A href=\"Go\"><IMG src=\"one\" alt=\"two\"></A>");

    EXPECT_TRUE(a.r.Result);
    // Unlike an image source, the anchor name keeps its case.
    EXPECT_EQ(a.r.Outputs.AnchorAtPoint, "Go");
    EXPECT_EQ(a.r.Outputs.AnchorIndexAtPoint, -1);
    EXPECT_TRUE(SameRect(a.r.Outputs.AnchorRectAtPoint, Rect(-1, -2, -3, -4)));
    // Hit testing lays the image out to find it but draws nothing, not even the picture under the
    // point.
    EXPECT_TRUE(a.r.Canvas.Records.empty());
}

TEST(InlineImageAnchor, PointBesideTheImageIsNoHit) {
    struct Case {
        int x, y;
    };
    // The image covers 1..21 by 0..20, both ends excluded.
    for (const Case c : {Case{1, 10}, Case{21, 10}, Case{10, 0}, Case{10, 20}, Case{60, 10}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        AnchoredImage a(c.x, c.y, true);
        a.r.Render("<A href=\"go\"><IMG src=\"one\"></A>");
        EXPECT_FALSE(a.r.Result);
        EXPECT_EQ(a.r.Outputs.AnchorAtPoint, "");
    }
}

TEST(InlineImageAnchor, ImageUnderThePointShowsItsAltSource) {
    const std::string text = "<A href=\"go\"><IMG src=\"one\" alt=\"two\"></A>x";
    {
        // Drawing mode, with the point inside the 1..21 by 0..20 box of the first picture.
        AnchoredImage over(10, 10, false);
        over.r.Render(text);
        EXPECT_TRUE(over.one.DrawRects.empty());
        ASSERT_EQ(over.two.DrawRects.size(), 1u);
        // The other picture comes with its own size, so the layout changes as well: the text moves
        // from 21 to 1 + 24 = 25.
        EXPECT_TRUE(SameRect(over.two.DrawRects[0], Rect(1, 0, 25, 24)));
        EXPECT_EQ(over.r.Run("x").Rect.Left, 25);
    }
    {
        // The point lies far to the right of the image, so the normal source is drawn.
        AnchoredImage away(150, 10, false);
        away.r.Render(text);
        EXPECT_TRUE(away.two.DrawRects.empty());
        ASSERT_EQ(away.one.DrawRects.size(), 1u);
        EXPECT_EQ(away.r.Run("x").Rect.Left, 21);
    }
}

TEST(InlineImageAnchor, ImageAfterTextIsFoundWhereItIsLaidOut) {
    // The text takes 1..31 and the image 31..51 (ends excluded).
    const std::string text = "abcd <A href=\"go\"><IMG src=\"one\"></A>";
    struct Case {
        int x;
        bool result;
    };
    // 50 is the last column inside the image and 51 the first outside. 10 lies on the text before
    // the anchor, which must not count as part of it.
    for (const Case c : {Case{40, true}, Case{50, true}, Case{10, false}, Case{51, false}}) {
        SCOPED_TRACE(c.x);
        AnchoredImage a(c.x, 10, true);
        a.r.Render(text);
        EXPECT_EQ(a.r.Result, c.result);
        EXPECT_EQ(a.r.Outputs.AnchorAtPoint, c.result ? "go" : "");
    }
}

// ---- File-type icons -------------------------------------------------------------

TEST(InlineIcon, SmallAndLargeIconsByNumberAndByName) {
    struct Case {
        const char* source;
        bool scale;
        bool drawn;
        std::pair<int, bool> icon;  // index, large
        TRect rect;
        bool transparent;
        int textLeft;
    };
    // Small icons are 16 pixels and large ones 32. The scale of 1.5 enlarges only the drawing, to
    // 24 and 48, and makes it opaque; the text still starts at 17 or 33. A number without an icon
    // keeps its room, and its rectangle here is not looked at.
    const Case cases[] = {
        {"SSYS:3", false, true, {3, false}, Rect(1, 0, 17, 16), true, 17},
        {"LSYS:notes.txt", false, true, {5, true}, Rect(1, 0, 33, 32), true, 33},
        {"ssys:3", true, true, {3, false}, Rect(1, 0, 25, 24), false, 17},
        {"LSYS:2", true, true, {2, true}, Rect(1, 0, 49, 48), false, 33},
        {"SSYS:12", false, false, {12, false}, Rect(0, 0, 0, 0), true, 17},  // no such icon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + std::string(c.scale ? " scaled" : ""));
        FakeIconSource icons;
        // The key is in capitals although the markup says "notes.txt": names reach the icon source
        // in capitals.
        icons.Names["NOTES.TXT"] = 5;
        Rendering r;
        r.Params.FileIcons = &icons;
        r.Params.ScaleImages = c.scale;
        // Set in every case, also where ScaleImages is false, which shows that the factor alone
        // has no effect.
        r.Params.ImageScale = 1.5;
        r.Render(std::string("<IMG src=\"") + c.source + "\">x");

        ASSERT_FALSE(icons.Requests.empty());
        // Only the last request is compared, so the renderer may ask for the icon more than once.
        EXPECT_EQ(icons.Requests.back(), c.icon);
        const std::vector<Record> bitmaps = r.Of(Op::DrawBitmap);
        ASSERT_EQ(bitmaps.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_TRUE(SameRect(bitmaps[0].Rect, c.rect));
            EXPECT_EQ(bitmaps[0].BitmapTransparent, c.transparent);
        }
        EXPECT_EQ(r.Run("x").Rect.Left, c.textLeft);
    }
}

TEST(InlineIcon, NoIconSourceGivesNoIcon) {
    Rendering r;
    // Without an icon source the tag takes no room at all, unlike a number the source has no icon
    // for.
    r.Render("<IMG src=\"SSYS:3\">x");
    EXPECT_TRUE(r.Of(Op::DrawBitmap).empty());
    EXPECT_EQ(r.Run("x").Rect.Left, 1);
}

TEST(InlineIcon, IconSizeFollowsTheDeviceResolution) {
    FakeIconSource icons;
    Rendering r;
    r.Canvas.SetPixelsPerInch(144);
    r.Params.FileIcons = &icons;
    r.Render("<IMG src=\"LSYS:1\">x");
    ASSERT_EQ(r.Of(Op::DrawBitmap).size(), 1u);
    EXPECT_TRUE(SameRect(r.Of(Op::DrawBitmap)[0].Rect, Rect(1, 0, 33, 32)));
    EXPECT_TRUE(SameRect(r.Run("x").Rect, Rect(49, 0, 200, 48)));
}

// ---- Page backgrounds ----------------------------------------------------------

TEST(PageBackground, ColourIsPaintedOverTheLinesAboveIt) {
    Rendering r;
    r.Render("one<BR>two<BODY BGCOLOR=\"clyellow\">three");

    const std::vector<Record> boxes = r.Of(Op::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    // The whole rectangle is painted, from its left edge at 0 and not from the line start at 1,
    // and from the top even though the tag comes on the second line.
    EXPECT_TRUE(SameRect(boxes[0].Rect, Rect(0, 0, 200, 100)));
    EXPECT_EQ(boxes[0].BrushColor, clYellow);
    EXPECT_EQ(boxes[0].PenColor, clYellow);
    // The lines above are already drawn when the tag is reached, so the colour covers them;
    // "three" comes after it and stays visible.
    EXPECT_LT(IndexOf(r, Op::DrawRun, "two"), IndexOf(r, Op::Rectangle));
    EXPECT_LT(IndexOf(r, Op::Rectangle), IndexOf(r, Op::DrawRun, "three"));
    // The pen is put back; the brush keeps the page colour for the text.
    EXPECT_EQ(r.Run("three").PenColor, clBlack);
    EXPECT_EQ(r.Run("three").BrushColor, clYellow);
    EXPECT_FALSE(r.Run("three").BrushClear);
}

TEST(PageBackground, ColourValueForms) {
    struct Case {
        const char* value;
        bool painted;
        TColor color;
    };
    // Names are matched without regard to case. "#00ff00" reads the same with red and blue
    // exchanged, so it does not settle the byte order; the blue page of the tiling test does. The
    // colour of an unpainted case is not compared.
    const Case cases[] = {
        {"clYellow", true, clYellow},
        {"#00ff00", true, 0x00FF00},
        {"clinfobk", true, clInfoBk},
        {"clnothing", true, clBlack},  // a name outside the table is black
        {"red", false, 0},             // neither form: the brush stays clear
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Rendering r;
        r.Render(std::string("<BODY BGCOLOR=\"") + c.value + "\">a</FONT>b");
        const std::vector<Record> boxes = r.Of(Op::Rectangle);
        ASSERT_EQ(boxes.size(), c.painted ? 1u : 0u);
        // A closing font tag goes back to the page colour.
        EXPECT_EQ(r.Run("b").BrushClear, !c.painted);
        // There is no rectangle to look at in these cases, and indexing the empty vector would be
        // an error.
        if (!c.painted) continue;
        EXPECT_EQ(boxes[0].BrushColor, c.color);
        EXPECT_EQ(r.Run("b").BrushColor, c.color);
    }
}

TEST(PageBackground, NotPaintedWhenOnlyHitTesting) {
    FakePictureContainer container;
    FakePicture& tile = container.Add("TILE", 30, 20, 0x88);
    Rendering r;
    r.Params.PictureContainer = &container;
    r.Params.HitTestOnly = true;
    // Both attributes are given, so the test covers the tiles as well as the colour.
    r.Render("<BODY BACKGROUND=\"tile\" BGCOLOR=\"clyellow\">x");
    EXPECT_TRUE(r.Canvas.Records.empty());
    EXPECT_TRUE(tile.DrawRects.empty());
    EXPECT_TRUE(tile.TiledCorners.empty());
}

TEST(PageBackground, PictureIsTiledOverRectAndClippedToIt) {
    FakePictureContainer container;
    FakePicture& tile = container.Add("TILE", 30, 20, 0x88);
    tile.LayoutWidth = 99;  // the tiles go by the natural size
    // A corner away from 0, 0 shows that the tiling starts at the rectangle and not at the origin
    // of the canvas.
    Rendering r(Rect(10, 5, 80, 55));
    r.Params.PictureContainer = &container;
    r.Render("<BODY BACKGROUND=\"tile\" BGCOLOR=\"#0000FF\">x");

    // One call for all the tiles, which go by the natural size.
    EXPECT_TRUE(tile.DrawRects.empty());
    EXPECT_EQ(tile.TiledCorners, std::vector<TRect>{Rect(10, 5, 80, 55)});
    const std::vector<Record> tiled = r.Of(Op::DrawTiledBitmap);
    ASSERT_EQ(tiled.size(), 1u);
    EXPECT_EQ(tiled[0].TileStep, (TSize{30, 20}));
    std::vector<TRect> expected;
    // The 70 by 50 area takes three columns of 30 and three rows of 20. The last column would end
    // at 100 and the last row at 65, past the edges at 80 and 55, which is why the clip checked
    // below is needed.
    for (const int y : {5, 25, 45})
        for (const int x : {10, 40, 70}) expected.push_back(Rect(x, y, x + 30, y + 20));
    EXPECT_EQ(TilesOf(tiled[0]), expected);
    EXPECT_TRUE(tiled[0].Clipped);
    EXPECT_TRUE(SameRect(tiled[0].Clip, Rect(10, 5, 80, 55)));
    // The colour goes over the tiles, and nothing after them is clipped.
    const std::vector<Record> boxes = r.Of(Op::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].BrushColor, clBlue);  // "#RRGGBB"
    // The clip is already lifted when the colour is painted.
    EXPECT_FALSE(boxes[0].Clipped);
    EXPECT_GT(IndexOf(r, Op::Rectangle), IndexOf(r, Op::DrawTiledBitmap));
    EXPECT_FALSE(r.Run("x").Clipped);
}

TEST(PageBackground, PictureWithoutSizeIsNotTiled) {
    FakePictureContainer container;
    // One missing dimension is enough: with a height of 0 the rows of tiles would never move down.
    FakePicture& flat = container.Add("FLAT", 30, 0, 0x88);
    Rendering r;
    r.Params.PictureContainer = &container;
    r.Render("<BODY BACKGROUND=\"flat\">x");
    EXPECT_TRUE(flat.TiledCorners.empty());
    // Skipping the tiles must not leave a clip behind for the text.
    EXPECT_FALSE(r.Run("x").Clipped);
}

// ---- The routines under the tags -------------------------------------------------

TEST(FolderExists, OnlyForExistingFolders) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "htmlpopup_images_test_folder";
    // Does not fail when the folder is still there from an earlier run that broke off.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "file.txt";
    // The temporary stream closes at the end of the statement, so the file exists before the
    // checks.
    std::ofstream(file) << "x";

    EXPECT_TRUE(FolderExists(folder.string()));
    EXPECT_FALSE(FolderExists(file.string()));
    EXPECT_FALSE(FolderExists((folder / "missing").string()));
    EXPECT_FALSE(FolderExists(""));
    // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches
    // this clean-up.
    std::filesystem::remove_all(folder);
}

TEST(SystemIconDraw, GivesTheIconSizeAndDrawsOnlyWhenAsked) {
    // Four icons, numbered from 0: "2" is one of them and "9" is not.
    FakeIconSource icons(4);
    FixedMetricsCanvas canvas;
    EXPECT_EQ(SystemIconDraw(canvas, 5, 6, "2", false, false, false, 1.0, &icons), (TSize{16, 16}));
    EXPECT_TRUE(canvas.Records.empty());
    EXPECT_EQ(SystemIconDraw(canvas, 5, 6, "9", true, true, false, 1.0, &icons), (TSize{32, 32}));
    EXPECT_TRUE(canvas.Records.empty());  // beyond the list: nothing drawn, size still given
    EXPECT_EQ(SystemIconDraw(canvas, 5, 6, "", true, true, false, 1.0, &icons), (TSize{32, 32}));
    ASSERT_EQ(canvas.Records.size(), 1u);
    EXPECT_TRUE(SameRect(canvas.Records[0].Rect, Rect(5, 6, 37, 38)));
    EXPECT_EQ(icons.Requests.back(), (std::pair<int, bool>{0, true}));  // empty name: icon 0
    // Without a source the size is 0 by 0, which is why such a tag takes no room in a line.
    EXPECT_EQ(SystemIconDraw(canvas, 5, 6, "1", false, true, true, 1.0, nullptr), (TSize{0, 0}));
    EXPECT_EQ(canvas.Records.size(), 1u);
}

TEST(StretchBitmap, DrawsOpaqueIntoTheRectangleAndSkipsEmptyOnes) {
    FixedMetricsCanvas canvas;
    StretchBitmap(canvas, Rect(2, 3, 50, 40), fakes::SolidBitmap(8, 4, 0x123456));
    StretchBitmap(canvas, Rect(2, 3, 50, 40), Bitmap{});
    StretchBitmap(canvas, Rect(2, 3, 2, 40), fakes::SolidBitmap(8, 4, 0x123456));
    // Only the first call leaves a record: the second passes a bitmap without a size, the third a
    // rectangle from 2 to 2, which has no width.
    ASSERT_EQ(canvas.Records.size(), 1u);
    EXPECT_TRUE(SameRect(canvas.Records[0].Rect, Rect(2, 3, 50, 40)));
    EXPECT_EQ(canvas.Records[0].BitmapSize, (TSize{8, 4}));
    EXPECT_FALSE(canvas.Records[0].BitmapTransparent);
}

TEST(FindPicture, ContainerForNamesCacheForLocationsEmptyCountsAsNone) {
    FakePictureContainer container;
    FakePicture& logo = container.Add("LOGO", 10, 10, 0x99);
    // This picture is in the container but counts as empty, so finding the name is not enough for
    // a result.
    container.Add("BLANK", 0, 0, 0).IsEmpty = true;
    FakePictureCache cache;
    // Gives the loaded picture a size, so that it does not count as empty.
    cache.Loader = [](FakePicture& picture, const std::string&) { picture.SetImage(5, 5); };

    EXPECT_EQ(FindPicture("LOGO", &container, &cache), &logo);
    EXPECT_EQ(FindPicture("LOGO", nullptr, &cache), nullptr);
    EXPECT_EQ(FindPicture("BLANK", &container, &cache), nullptr);
    // The colon keeps the name away from the container, and without "://" it is no location for
    // the cache either.
    EXPECT_EQ(FindPicture("C:LOGO", &container, &cache), nullptr);  // a ":" but no "://"
    // None of the calls so far may have made a cache entry, not even those that found nothing.
    EXPECT_EQ(cache.Size(), 0);

    MarkupPicture* loaded = FindPicture("RES://A", &container, &cache);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, &cache.At(0));
    // The second call returns the same object and adds no entry.
    EXPECT_EQ(FindPicture("RES://A", &container, &cache), loaded);
    EXPECT_EQ(cache.Size(), 1);
    // A location is not looked for in the container when there is no cache.
    EXPECT_EQ(FindPicture("RES://A", &container, nullptr), nullptr);
    // Only "LOGO" and "BLANK" with a container given were looked up there; the name with a colon
    // and the locations never reached it.
    EXPECT_EQ(container.Lookups, 2);
}

}  // namespace
}  // namespace htmlpopup
