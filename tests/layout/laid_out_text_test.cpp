// A laid-out text on the fixed-metrics canvas: its anchors (target, text and
// frames), its text as shown, the anchor drawn at a point and the keyboard's way
// through the anchors, how often it lays the text out, and its change notices:
// a picture or image list that changes after a painting shows at the next one,
// and the hit tests agree with what is drawn.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "LaidOutText.h"
#include "renderer/FakeSources.h"
#include "renderer/RenderTestSupport.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

// The widest rectangle an int can describe, so it cuts nothing off. Its width does not fit an int:
// compare with its edges, but do not subtract them.
const TRect kEverywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// The last argument lends out a canvas for measuring: it builds one, passes it to the given
// function and destroys it on return, so the canvas must not be kept beyond that call. Picture
// sources set in params are held by pointer, and the tests keep them alive longer than the
// returned object.
LaidOutText Laid(const std::string& text, const RenderMarkupParams& params) {
    return LaidOutText(text, params, TFont(), kEverywhere, [](const auto& use) {
        FixedMetricsCanvas measuring;
        use(measuring);
    });
}

RenderMarkupParams Within(TRect rect) {
    RenderMarkupParams params;
    params.Rect = rect;
    return params;
}

// index counts the anchors from 0 and must name one that exists, unlike a request that may find
// nothing. frames lists one rectangle per line the anchor touches, from top to bottom.
struct AnchorCase {
    const char* name;
    TRect rect;
    std::string text;
    int index;
    std::string target;
    std::string drawnText;
    std::vector<TRect> frames;
};

const TRect kWide = Rect(0, 0, 200, 100);

class LaidOutAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(LaidOutAnchorTest, GivesTheAnchorsTargetTextAndFrames) {
    const AnchorCase& c = GetParam();
    LaidOutText laidOut = Laid(c.text, Within(c.rect));
    // Stops the test before the access below could run past the end. The cast keeps the comparison
    // between signed numbers.
    ASSERT_LT(c.index, static_cast<int>(laidOut.Anchors().size()));
    const LaidOutText::Anchor& anchor = laidOut.Anchors()[static_cast<size_t>(c.index)];
    EXPECT_EQ(anchor.Target, c.target);
    EXPECT_EQ(anchor.Text, c.drawnText);
    EXPECT_EQ(anchor.Frames, c.frames);
}

// Widths follow from 6 pixels per character plus 2 for the frame. In the last row && shows as one
// ampersand and the single & before "go" disappears, so "R&D go" has 6 characters and its frame is
// 6 * 6 + 2 = 38 wide. In the wrapped row the first frame is 20 wide because it includes the space
// after "cd".
INSTANTIATE_TEST_SUITE_P(Cases, LaidOutAnchorTest,
                         ::testing::ValuesIn(std::vector<AnchorCase>{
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
                              {Rect(36, 13, 50, 26), Rect(1, 26, 32, 39), Rect(1, 39, 32, 52),
                               Rect(1, 52, 38, 65), Rect(0, 65, 26, 78)}},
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
                             {"prefixes as shown",
                              kWide,
                              "<A href=\"p\">R&&D &go</A>",
                              0,
                              "p",
                              "R&D go",
                              {Rect(0, 0, 38, 13)}},
                         }),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores. The cast
                             // to unsigned char is needed because isalnum is undefined for
                             // negative values other than EOF.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(LaidOutText, AnAnchorAroundImagesOnlyHasItsTargetItsImageAndNoText) {
    // Images lower and higher than the text.
    for (int height : {8, 30}) {
        SCOPED_TRACE(height);
        fakes::FakeImageList images(3, 16, height);
        RenderMarkupParams params = Within(kWide);
        params.Images = &images;
        LaidOutText laidOut = Laid(
            "<A href=\"before\">ab</A> <A href=\"picture\"><IMG src=\"IDX:1\"></A> cd", params);
        ASSERT_EQ(laidOut.Anchors().size(), 2u);
        const LaidOutText::Anchor& anchor = laidOut.Anchors()[1];
        EXPECT_EQ(anchor.Target, "picture");
        EXPECT_EQ(anchor.Text, "");
        ASSERT_EQ(anchor.Frames.size(), 1u);
        EXPECT_EQ(anchor.Frames[0].Left, 18);
        EXPECT_EQ(anchor.Frames[0].Right, 36);
        // The image rectangle lies one pixel inside the frame on the left and right: 19 to 35 is
        // the image's own width of 16, the frame runs from 18 to 36.
        EXPECT_EQ(anchor.Images, (std::vector<TRect>{Rect(19, 0, 35, height)}));
        // The image is the anchor where the frame does not reach.
        EXPECT_EQ(laidOut.AnchorAt(27, height - 1), 1);
    }
}

TEST(LaidOutText, ShowsEachCharacterOnceWithTheMarkupsLineBreaks) {
    struct Case {
        const char* text;
        int width;
        std::string shown;
    };
    // Width 80 has room for 13 characters, so the first text wraps several times and must still
    // read as one line. A break in the markup does become a newline: two BR in a row leave an
    // empty line, a BR at the end leaves a trailing newline, and the first LI adds none. The space
    // before </P> stays, and &copy; becomes the single byte A9.
    const std::vector<Case> cases = {
        // A wrapped toast: every word once, the wraps as spaces.
        {"Moved 3 files to the folder you chose. <A href=\"undo\">Undo</A> or "
         "<A href=\"open\">open the folder</A> to see them.",
         80, "Moved 3 files to the folder you chose. Undo or open the folder to see them."},
        {"one<BR>two<BR><BR>four", 200, "one\ntwo\n\nfour"},
        {"first </P>second<HR>third<BR>", 200, "first \nsecond\nthird\n"},
        {"<UL><LI>one<LI>two</UL>", 200, "one\ntwo"},
        {"R&&D &amp; &copy; <Z>hidden</Z>shown", 200, "R&D & \xA9 shown"},
        {"<SHAD>once</SHAD> <B>bold</B><I>italic</I>", 200, "once bolditalic"},
        {"a\tb", 200, "a\tb"},
    };
    for (const Case& c : cases) {
        LaidOutText laidOut = Laid(c.text, Within(Rect(0, 0, c.width, 400)));
        EXPECT_EQ(laidOut.ShownText(), c.shown) << c.text;
    }
}

TEST(LaidOutText, FindsTheAnchorDrawnAtAPointAndGoesThroughTheDrawnOnes) {
    // Two lines: "ab " and anchor 0 on the first, anchor 1 wrapped onto both.
    LaidOutText laidOut =
        Laid("ab <A href=\"s\">cd</A> <A href=\"t\">ef gh</A>", Within(Rect(0, 0, 50, 100)));
    ASSERT_EQ(laidOut.Anchors().size(), 2u);
    EXPECT_EQ(laidOut.AnchorAt(2, 5), -1);  // "ab"
    EXPECT_EQ(laidOut.AnchorAt(20, 5), 0);
    // Taking the anchor's last frame keeps the test free of the exact place of the wrap. The
    // points are 2 pixels inside its corner and 5 pixels past its right edge.
    const TRect second = laidOut.Anchors()[1].Frames.back();
    EXPECT_EQ(laidOut.AnchorAt(second.Left + 2, second.Top + 2), 1);
    EXPECT_EQ(laidOut.AnchorAt(second.Right + 5, second.Top + 2), -1);
    EXPECT_EQ(laidOut.AnchorAt(20, 500), -1);

    // -1 stands for no current anchor: forward then starts at the first and backward at the last.
    // Both directions wrap round, so after 1 comes 0 and before 0 comes 1. A text without anchors
    // answers -1, which callers must be ready for.
    EXPECT_EQ(laidOut.NextAnchor(-1, true), 0);
    EXPECT_EQ(laidOut.NextAnchor(0, true), 1);
    EXPECT_EQ(laidOut.NextAnchor(1, true), 0);
    EXPECT_EQ(laidOut.NextAnchor(-1, false), 1);
    EXPECT_EQ(laidOut.NextAnchor(0, false), 1);
    LaidOutText none = Laid("no links", Within(kWide));
    EXPECT_EQ(none.NextAnchor(-1, true), -1);
}

TEST(LaidOutText, LaysTheTextOutOnceForAllItsAnswersAndOnceMoreForTheHitTest) {
    LaidOutText laidOut =
        Laid("a <A href=\"s\">link</A> and <A href=\"t\">another</A>", Within(kWide));
    // The counter is shared by everything that renders in this process, so only differences mean
    // something. It is read after the object was built; work done in the constructor would not
    // show here.
    const std::uint64_t before = RenderMarkupCalls();
    laidOut.Size();
    FixedMetricsCanvas canvas;
    laidOut.Paint(canvas, -1, -1);
    laidOut.Anchors();
    laidOut.ShownText();
    laidOut.AnchorAt(20, 5);
    laidOut.NextAnchor(-1, true);
    laidOut.Paint(canvas, -1, -1);
    EXPECT_EQ(RenderMarkupCalls() - before, 1u);
    RenderMarkupOutputs outputs;
    // The hit test needs a rendering of its own, but a second point reuses it. The difference
    // still counts from before the first call, hence 2 and not 1.
    laidOut.HitTest(20, 5, outputs);
    laidOut.HitTest(50, 5, outputs);
    EXPECT_EQ(RenderMarkupCalls() - before, 2u);
    // Another hovered anchor is another drawing, kept once made.
    RenderMarkupParams hovering = Within(kWide);
    hovering.Hover = true;
    LaidOutText hovered = Laid("a <A href=\"s\">link</A>", hovering);
    // Three paintings, two renderings: one with no anchor hovered and one for the value 1, which
    // the third call finds already made.
    const std::uint64_t start = RenderMarkupCalls();
    hovered.Paint(canvas, -1, -1);
    hovered.Paint(canvas, 1, -1);
    hovered.Paint(canvas, 1, -1);
    EXPECT_EQ(RenderMarkupCalls() - start, 2u);
}

// The bitmaps drawn, as (left, width) pairs.
std::vector<std::pair<int, int>> DrawnBitmaps(const FixedMetricsCanvas& canvas) {
    // Looks at bitmap records alone and keeps the drawing order. The width comes from the
    // rectangle drawn into, so it tells the size on the canvas.
    std::vector<std::pair<int, int>> drawn;
    for (const Record& record : canvas.Records)
        if (record.Kind == Op::DrawBitmap)
            drawn.emplace_back(record.Rect.Left, record.Rect.Width());
    return drawn;
}

TEST(LaidOutText, APictureLoadedAfterThePaintingShowsAtTheNextAndTheHitTestsAgree) {
    fakes::FakePictureContainer container;
    // The picture exists under its name from the start but is empty, so the first painting draws
    // no bitmap and the anchor's text begins at the left edge, under the point (10, 6).
    fakes::FakePicture& logo = container.Add("LOGO", 0, 0, 0xFF0000);
    logo.IsEmpty = true;
    RenderMarkupParams params = Within(kWide);
    params.PictureContainer = &container;
    LaidOutText laidOut = Laid("<IMG src=\"logo\"><A href=\"x\">AAAAAAAA</A>", params);

    FixedMetricsCanvas first;
    laidOut.Paint(first, -1, -1);
    EXPECT_TRUE(DrawnBitmaps(first).empty());
    RenderMarkupOutputs outputs;
    EXPECT_TRUE(laidOut.HitTest(10, 6, outputs));
    EXPECT_EQ(laidOut.AnchorAt(10, 6), 0);

    logo.SetImage(40, 16);
    // The fake reports new contents through this counter, so it is raised along with the image.
    // The painting and both hit tests above have already left a layout behind, and all of them
    // must give it up now.
    ++logo.Changes;
    FixedMetricsCanvas next;
    laidOut.Paint(next, -1, -1);
    EXPECT_EQ(DrawnBitmaps(next), (std::vector<std::pair<int, int>>{{1, 40}}));
    // Starts from fresh outputs, so nothing left by the earlier hit can be mistaken for an answer.
    // The picture now covers 1 to 41, which takes (10, 6) away from the anchor and leaves (50, 10)
    // on its text.
    outputs = RenderMarkupOutputs();
    EXPECT_FALSE(laidOut.HitTest(10, 6, outputs)) << "the picture lies there now";
    EXPECT_EQ(laidOut.AnchorAt(10, 6), -1);
    EXPECT_TRUE(laidOut.HitTest(50, 10, outputs));
    EXPECT_EQ(laidOut.AnchorAt(50, 10), 0);
}

TEST(LaidOutText, ANameThatFindsAnotherPictureNowIsLaidOutAnew) {
    fakes::FakePictureContainer container;
    RenderMarkupParams params = Within(kWide);
    params.PictureContainer = &container;
    LaidOutText laidOut = Laid("<IMG src=\"late\">text", params);
    FixedMetricsCanvas first;
    laidOut.Paint(first, -1, -1);
    EXPECT_TRUE(DrawnBitmaps(first).empty());
    // No picture existed at the first painting, so there was no change counter to watch. The
    // layout has to notice that the name now leads to a picture; "late" finds "LATE", whatever the
    // case.
    container.Add("LATE", 12, 12, 0x00FF00);  // an item added under the name
    FixedMetricsCanvas next;
    laidOut.Paint(next, -1, -1);
    EXPECT_EQ(DrawnBitmaps(next), (std::vector<std::pair<int, int>>{{1, 12}}));
}

TEST(LaidOutText, AnImageAddedToTheListAfterAHitTestIsSeenByTheNext) {
    fakes::FakeImageList images(1, 16, 16);
    RenderMarkupParams params = Within(kWide);
    params.Images = &images;
    LaidOutText laidOut = Laid("<A href=\"x\"><IMG src=\"IDX:1\">go</A>", params);
    RenderMarkupOutputs outputs;
    // Without the image the anchor is just "go", 12 pixels of text, so x = 25 lies past its end.
    // There is no painting in this test: the hit test must notice the longer list by itself.
    EXPECT_FALSE(laidOut.HitTest(25, 8, outputs)) << "index 1 is not in the list yet";
    images.SetCount(2);
    outputs = RenderMarkupOutputs();
    EXPECT_TRUE(laidOut.HitTest(10, 8, outputs)) << "the image is drawn there now";
    EXPECT_EQ(outputs.AnchorAtPoint, "x");
    EXPECT_EQ(laidOut.AnchorAt(10, 8), 0);
}

TEST(LaidOutText, APictureOfTheCacheThatChangesIsDrawnAsItIsNow) {
    fakes::FakePictureCache cache;
    // Stands in for the first load and gives an 8 by 8 picture. The larger picture is set further
    // down on the cached entry itself, so a second run of this loader would show as a second
    // entry.
    cache.Loader = [](fakes::FakePicture& picture, const std::string&) { picture.SetImage(8, 8); };
    RenderMarkupParams params = Within(kWide);
    params.PictureCache = &cache;
    LaidOutText laidOut = Laid("<IMG src=\"http://x/y.png\">", params);
    FixedMetricsCanvas first;
    laidOut.Paint(first, -1, -1);
    EXPECT_EQ(DrawnBitmaps(first), (std::vector<std::pair<int, int>>{{1, 8}}));
    // The entry at 0 is there because the painting above asked for the location. As before, the
    // image and its change counter are updated together, and the next painting must draw 30 pixels
    // instead of 8.
    cache.At(0).SetImage(30, 20);  // the download came in
    ++cache.At(0).Changes;
    FixedMetricsCanvas next;
    laidOut.Paint(next, -1, -1);
    EXPECT_EQ(DrawnBitmaps(next), (std::vector<std::pair<int, int>>{{1, 30}}));
    EXPECT_EQ(cache.Size(), 1) << "the location is not loaded again";
}

}  // namespace
}  // namespace htmlpopup
