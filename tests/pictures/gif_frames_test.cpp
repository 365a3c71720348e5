// GIF frames: what counts as a GIF and as a frame start, which bytes the decoder
// gets for each Frame, the offsets and logical screen size the renderer places
// the frame with, and the frame's own pixels.
#include <gtest/gtest.h>

#include "GifFixtures.h"
#include "GifFrames.h"
#include "HTMLPicture.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

using testing::Bytes;
using testing::EnsureQtApplication;
using testing::GifImage;
using testing::LoadBytes;
using testing::MakeGif;
using testing::RaisedMessage;
using testing::ToQByteArray;

// The 8-byte graphic control extension and the descriptor's introducer: a frame
// start when 2 more bytes follow.
const Bytes kRun = {0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C};

// Joins the parts in order with nothing added between them, so a test controls the exact length
// and the position of every run.
QByteArray Raw(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return ToQByteArray(all);
}

// The four letters alone are too short, and a fifth byte of whatever value is enough: "GIF8x"
// passes with no valid version. The comparison is case-sensitive.
TEST(GifFrames, IsGifDataNeedsFiveBytesBeginningWithGif8) {
    EXPECT_FALSE(IsGifData("GIF8"));
    EXPECT_TRUE(IsGifData("GIF8x"));
    EXPECT_TRUE(IsGifData("GIF89a"));
    EXPECT_FALSE(IsGifData("gif89a"));
    EXPECT_FALSE(IsGifData("GIF7a..."));
    EXPECT_FALSE(IsGifData(""));

    THTMLPicture picture;
    EXPECT_NE(RaisedMessage([&] { LoadBytes(picture, "GIF8"); }), "");
    EXPECT_FALSE(picture.IsGifData());
    // -1 sets bytes that are no GIF apart from a GIF without frame starts, which counts 0.
    EXPECT_EQ(picture.CountFrames(), -1);
}

// Every position is tested, structure or not; the run needs j + 9 < n.
TEST(GifFrames, FrameStartsAreCountedAtEveryPositionWithTwoBytesAfterTheRun) {
    // With these 6 bytes in front, a run starts at j = 6. One byte after it makes n = 16, and 15 <
    // 16 counts; ending at the 2C makes n = 15, and 15 < 15 does not. In the back-to-back case the
    // first run's following byte is the second run's own 0x21.
    const Bytes head = {'G', 'I', 'F', '8', '9', 'a'};
    const Bytes two = {0x00, 0x00};
    const Bytes one = {0x00};
    const struct {
        const char* What;
        QByteArray Bytes;
        int Count;
    } cases[] = {
        {"none", Raw({head, two}), 0},
        {"one, with one byte after its 2C", Raw({head, kRun, one}), 1},
        {"one, ending at its 2C", Raw({head, kRun}), 0},
        {"two back to back", Raw({head, kRun, kRun, one}), 2},
        {"the second too close to the end", Raw({head, kRun, two, kRun}), 1},
        {"at position 0", Raw({kRun, two}), 1},
        {"block size 5 is no run", Raw({head, {0x21, 0xF9, 0x05, 0, 0, 0, 0, 0, 0x2C}, two}), 0},
        {"no 2C at j + 8", Raw({head, {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0, 0x3B}, two}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(CountGifFrameStarts(c.Bytes), c.Count);
    }
}

// The count comes from matching bytes, not from walking the GIF's blocks, so colour data that
// looks like a run is taken for a frame.
TEST(GifFrames, ARunInsideTheColourTableCounts) {
    // A global table of 4 entries (12 bytes) that happens to hold a run.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x81, 0, 0};
    gif.insert(gif.end(), kRun.begin(), kRun.end());
    // Fills the table up: 9 bytes of the run and these 3 make the 12 that the flags 0x81 promise,
    // so the image block after it still begins where a reader expects it.
    gif.insert(gif.end(), {0xAA, 0xBB, 0xCC});
    const Bytes image = testing::GifImageBlock({0, 0, 4, 4, 1, true});
    gif.insert(gif.end(), image.begin(), image.end());
    gif.push_back(0x3B);
    // One start is in the table, the other is the image's real control extension.
    EXPECT_EQ(CountGifFrameStarts(ToQByteArray(gif)), 2);
}

// Three frames of different sizes and places on a 10 x 8 screen.
class ThreeFrameGif : public ::testing::Test {
protected:
    // The header and each image block are also kept apart, so that a test can put together the
    // exact bytes expected once earlier frames are cut out.
    void SetUp() override {
        EnsureQtApplication();
        header_ = testing::GifHeader(10, 8);
        for (const GifImage& image : images_) blocks_.push_back(testing::GifImageBlock(image));
        gif_ = Raw({header_, blocks_[0], blocks_[1], blocks_[2], {0x3B}});
    }
    // Left, top, width, height, colour index and whether a control extension precedes the image.
    // Index 0 shows as black and 1 as white, so neighbouring frames differ in colour as well as in
    // size.
    const std::vector<GifImage> images_ = {
        {0, 0, 2, 2, 1, true}, {3, 1, 4, 3, 0, true}, {5, 4, 5, 4, 1, true}};
    Bytes header_;
    std::vector<Bytes> blocks_;
    QByteArray gif_;
};

// Choosing frame N from 2 up to the count drops the blocks before it but keeps the later ones, so
// the wanted image becomes the first one a decoder meets. Frames up to 1 keep everything.
TEST_F(ThreeFrameGif, KeptBytesAndOffsetsForEachFrame) {
    const QByteArray header = Raw({header_});
    const struct {
        int Frame;
        QByteArray Kept;
        int X, Y;
    } cases[] = {
        {-1, gif_, 0, 0},
        {0, gif_, 0, 0},
        {1, gif_, 0, 0},
        {2, Raw({header_, blocks_[1], blocks_[2], {0x3B}}), 3, 1},
        {3, Raw({header_, blocks_[2], {0x3B}}), 5, 4},
        {4, header, 0, 0},  // every frame and the trailer dropped
        {9, header, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frame);
        const GifFrameSelection selection = SelectGifFrame(gif_, c.Frame);
        EXPECT_EQ(selection.Kept, c.Kept);
        EXPECT_EQ(selection.OffsetX, c.X);
        EXPECT_EQ(selection.OffsetY, c.Y);
    }
}

TEST_F(ThreeFrameGif, PictureShowsTheChosenFrameAtItsOwnSizeOnTheLogicalScreen) {
    THTMLPicture picture;
    LoadBytes(picture, gif_);
    EXPECT_EQ(picture.CountFrames(), 3);
    EXPECT_EQ(picture.SourceBytes(), gif_);
    EXPECT_EQ(picture.GifScreenWidth(), 10);
    EXPECT_EQ(picture.GifScreenHeight(), 8);
    int frameChanges = 0;
    // Set after the load, so only the SetFrame calls below are counted.
    picture.OnFrameChange = [&](TGraphic* sender) {
        EXPECT_EQ(sender, &picture);
        ++frameChanges;
    };
    const struct {
        int Frame;
        int X, Y, W, H;
        std::uint32_t Pixel;
    } cases[] = {
        {1, 0, 0, 2, 2, 0xFFFFFFFF},  {2, 3, 1, 4, 3, 0xFF000000}, {3, 5, 4, 5, 4, 0xFFFFFFFF},
        {0, 0, 0, 2, 2, 0xFFFFFFFF},  // all bytes: the first image, no offsets
        {-3, 0, 0, 2, 2, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frame);
        const int before = frameChanges;
        picture.SetFrame(c.Frame);
        // Exactly one notification for each successful change, frames 0 and -3 included.
        EXPECT_EQ(frameChanges, before + 1);
        EXPECT_EQ(picture.FrameOffsetX(), c.X);
        EXPECT_EQ(picture.FrameOffsetY(), c.Y);
        EXPECT_EQ(picture.Width(), c.W);
        EXPECT_EQ(picture.Height(), c.H);
        // PixelWidth and PixelHeight stay those of the logical screen whatever the frame, while
        // Width and Height follow the frame's own image.
        EXPECT_EQ(picture.PixelWidth(), 10);
        EXPECT_EQ(picture.PixelHeight(), 8);
        ASSERT_NE(picture.DecodedBitmap(), nullptr);
        // The bottom right pixel of the frame: its colour shows that the right image was decoded,
        // and that it fills the bitmap to its last corner.
        EXPECT_EQ(picture.DecodedBitmap()->Pixel(c.W - 1, c.H - 1), c.Pixel);
        EXPECT_EQ(picture.SourceBytes(), gif_);  // the kept bytes are the decoder's only
    }
}

TEST_F(ThreeFrameGif, AFrameBeyondTheCountLeavesTheDecoderNoImage) {
    THTMLPicture picture;
    LoadBytes(picture, gif_);
    int frameChanges = 0;
    picture.OnFrameChange = [&](TGraphic*) { ++frameChanges; };
    // Three frames, so asking for the fourth keeps only the header and decoding raises.
    EXPECT_EQ(RaisedMessage([&] { picture.SetFrame(4); }), "Could not load image");
    EXPECT_EQ(frameChanges, 0);
    // The failed call still moves the frame number, and the old bitmap is gone, but no change is
    // notified. The picture is not empty because it still holds its source bytes.
    EXPECT_EQ(picture.Frame(), 4);
    EXPECT_EQ(picture.DecodedBitmap(), nullptr);
    EXPECT_EQ(picture.PixelWidth(), 0);
    EXPECT_FALSE(picture.Empty());
    picture.SetFrame(2);  // the bytes are untouched, so another frame still shows
    EXPECT_EQ(picture.Width(), 4);
}

// A count of 3 remembered from the first file must not outlive it. The offsets too come from the
// new bytes, with no SetFrame call between.
TEST_F(ThreeFrameGif, NewBytesAreCountedAgain) {
    THTMLPicture picture;
    LoadBytes(picture, gif_);
    ASSERT_EQ(picture.CountFrames(), 3);
    LoadBytes(picture, ToQByteArray(MakeGif(6, 6, {{1, 2, 3, 3, 1, true}})));
    EXPECT_EQ(picture.CountFrames(), 1);
    EXPECT_EQ(picture.FrameOffsetX(), 1);
    EXPECT_EQ(picture.FrameOffsetY(), 2);
    EXPECT_EQ(picture.PixelWidth(), 6);
    EXPECT_EQ(picture.Width(), 3);
}

TEST(GifFrames, AGifWithoutControlExtensionsHasNoFramesNorScreenSize) {
    EnsureQtApplication();
    const QByteArray gif = ToQByteArray(MakeGif(12, 9, {{2, 3, 4, 5, 1, false}}));
    THTMLPicture picture;
    LoadBytes(picture, gif);
    // Zero and not -1, since it is still a GIF. Without a frame start the 12 x 9 screen and the
    // image's place at 2, 3 are not reported, so the pixel size falls back to the image's 4 x 5.
    EXPECT_EQ(picture.CountFrames(), 0);
    EXPECT_EQ(picture.GifScreenWidth(), 0);
    EXPECT_EQ(picture.GifScreenHeight(), 0);
    EXPECT_EQ(picture.FrameOffsetX(), 0);
    // The decoded picture is the image's own rectangle.
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.PixelWidth(), 4);
    EXPECT_EQ(picture.PixelHeight(), 5);
}

// A frame start promises bytes only up to j + 9; its left and top run to j + 12.
TEST(GifFrames, OffsetsPastTheEndReadAsZero) {
    // The run starts at 6 and the file ends at 15, which is j + 9, the low byte of left. Its high
    // byte and both bytes of top are absent, which gives 7 and 0.
    const QByteArray bytes = Raw({{'G', 'I', 'F', '8', '9', 'a'}, kRun, {0x07}});
    ASSERT_EQ(CountGifFrameStarts(bytes), 1);
    const GifFrameSelection selection = SelectGifFrame(bytes, 1);
    EXPECT_EQ(selection.OffsetX, 7);
    EXPECT_EQ(selection.OffsetY, 0);
    EXPECT_EQ(selection.Kept, bytes);
}

// Gives the first image's rectangle, not that of the second, smaller one. Where no image can be
// read, as with a bare header or a GIF cut to 30 bytes, the result is empty rather than a
// rectangle of zeros.
TEST(GifFrames, FirstImageRectWalksTheBlocks) {
    const QByteArray gif =
        ToQByteArray(MakeGif(10, 8, {{3, 1, 4, 3, 0, true}, {0, 0, 1, 1, 1, true}}));
    const std::optional<GifImageRect> rect = FirstGifImageRect(gif);
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->Left, 3);
    EXPECT_EQ(rect->Top, 1);
    EXPECT_EQ(rect->Width, 4);
    EXPECT_EQ(rect->Height, 3);
    EXPECT_FALSE(FirstGifImageRect(ToQByteArray(testing::GifHeader(4, 4))).has_value());
    EXPECT_FALSE(FirstGifImageRect(gif.left(30)).has_value());
}

}  // namespace
}  // namespace htmlpopup
