// Inputs the picture fuzzer found, kept as cases: each must load (or fail with the
// picture's own message) without crashing and keep its bytes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "Exception.h"
#include "HTMLPicture.h"
#include "PictureDecoder.h"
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

int qtMessages = 0;

// Decodes `bytes`, counting the messages Qt's readers print meanwhile (one for
// every record they fail to seek to).
DecodedPicture DecodeCountingMessages(const QByteArray& bytes, int* messages) {
    qtMessages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++qtMessages; });
    DecodedPicture decoded = DecodePictureBytes(bytes);
    qInstallMessageHandler(previous);
    *messages = qtMessages;
    return decoded;
}

// The demo's icon with its directory's entry count replaced.
QByteArray InfoIconClaiming(int entries) {
    QByteArray bytes = testing::InfoIconBytes();
    bytes[4] = static_cast<char>(entries & 0xff);
    bytes[5] = static_cast<char>(entries >> 8);
    return bytes;
}

// An icon of 8 KB whose directory claims 65,535 entries: the records past the
// file's end are not there, and trying each one made a 2 KB icon cost seconds and
// hundreds of thousands of warnings. It must cost no more than claiming as many
// entries as its bytes can hold, and give the same picture.
TEST(PictureFuzzRegressions, IconClaimingMoreEntriesThanItsBytesHoldReadsOnlyThoseThere) {
    testing::EnsureQtApplication();
    const int recordsThatFit = (testing::InfoIconBytes().size() - 6) / 16;
    int fittingMessages = 0;
    int claimingMessages = 0;
    const DecodedPicture fitting =
        DecodeCountingMessages(InfoIconClaiming(recordsThatFit), &fittingMessages);
    const DecodedPicture claiming =
        DecodeCountingMessages(InfoIconClaiming(0xffff), &claimingMessages);

    EXPECT_EQ(claimingMessages, fittingMessages);
    EXPECT_EQ(claiming.Pixels.Width, 32);
    EXPECT_EQ(claiming.Pixels.Pixels, fitting.Pixels.Pixels);
    ASSERT_TRUE(claiming.Pixels.LargerSizes && fitting.Pixels.LargerSizes);
    EXPECT_EQ(claiming.Pixels.LargerSizes->size(), fitting.Pixels.LargerSizes->size());
}

}  // namespace
}  // namespace htmlpopup
