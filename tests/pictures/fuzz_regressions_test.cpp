// Inputs the picture fuzzer found, kept as cases: each must load (or fail with the
// picture's own message) without crashing and keep its bytes.
#include <gtest/gtest.h>

#include <QByteArray>

#include "Exception.h"
#include "HTMLPicture.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

// A GIF on a 1285 x 0 screen whose image descriptor claims 18254 x 2573 pixels,
// with almost no image data: the reader may allocate the whole image first.
const unsigned char kHugeFrameGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0x05, 0x00, 0x00, 0x80, 0x00, 0xac, 0x00,
    0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0xf9, 0x04, 0x00,
    0x0a, 0x00, 0x00, 0x00, 0x2c, 0x01, 0x80, 0x8a, 0x4d, 0x4e, 0x47, 0x0d, 0x0a, 0x1a,
    0x0a, 0x03, 0x4c, 0x98, 0x14, 0x08, 0x46, 0x37, 0x36, 0x14, 0x00, 0x3b};

TEST(PictureFuzzRegressions, GifWithAHugeFrameLoadsOrFailsWithItsMessage) {
    testing::EnsureQtApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(kHugeFrameGif), sizeof kHugeFrameGif);
    THTMLPicture picture;
    try {
        testing::LoadBytes(picture, bytes);
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message().rfind("Could not load image", 0), 0u) << error.Message();
    }
    EXPECT_EQ(picture.SourceBytes(), bytes);
    EXPECT_EQ(picture.CountFrames(), 0);  // no graphic control extension before it
    EXPECT_NO_THROW(picture.SetFrame(0));
    EXPECT_EQ(picture.SourceBytes(), bytes);
}

}  // namespace
}  // namespace htmlpopup
