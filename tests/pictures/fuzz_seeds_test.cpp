// The picture fuzzer's seeds of icon files (fuzz/corpus/fuzz_picture/icon-*,
// cursor-*, icns-*): each is what the fixtures here make, after the fuzzer's frame
// byte, and each decodes to the sizes a picture keeps of it. Run with
// HTMLPOPUP_WRITE_FUZZ_SEEDS=1 to write the seeds anew.
#include <gtest/gtest.h>

#include <QFile>

#include "IconFixtures.h"
#include "PictureDecoder.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

using testing::IconBitmap;
using testing::IconRecord;
using testing::MakeIcon;
using testing::Square;
using testing::StoredPng;

struct Seed {
    const char* Name;
    QByteArray Bytes;
    int Width;                // of the picture
    std::vector<int> Larger;  // the widths of its larger sizes
};

std::vector<Seed> IconSeeds() {
    std::vector<IconRecord> pixelThenLarge(17, IconRecord{1, 0, 0});
    pixelThenLarge[0] = {0, 1, 1};
    return {
        // A directory claiming 65,535 records in a few bytes, those there naming
        // one image.
        {"icon-65535-records-one-image",
         MakeIcon(std::vector<IconRecord>(3, IconRecord{0, 1, 1}), {IconBitmap(Square(1))}, 65535),
         1,
         {}},
        {"icon-records-one-png",
         MakeIcon(std::vector<IconRecord>(8, IconRecord{0, 0, 0}), {StoredPng(Square(4))}),
         4,
         {}},
        // Behind one pixel, 16 records of a PNG claiming 4096 x 4096: more than a
        // picture keeps.
        {"icon-pixel-then-4096-png",
         MakeIcon(pixelThenLarge, {IconBitmap(Square(1)), testing::PngHeaderOnly(4096, 4096)}),
         1,
         {}},
        {"icon-larger-sizes",
         MakeIcon({{0, 2, 2}, {2, 4, 4}, {1, 3, 3}, {4, 8, 8}, {3, 6, 6}, {2, 4, 4}, {1, 3, 3}},
                  {IconBitmap(Square(2)), StoredPng(Square(3)), StoredPng(Square(4)),
                   IconBitmap(Square(6)), StoredPng(Square(8))}),
         2,
         {3, 4, 6}},
        {"cursor-records-one-image",
         testing::MakeIconOfType(2, std::vector<IconRecord>(4, IconRecord{0, 2, 2}),
                                 {IconBitmap(Square(2))}, 0),
         2,
         {}},
        {"icns-two-sizes",
         testing::MakeIcns({{"icp4", StoredPng(Square(16))}, {"icp5", StoredPng(Square(32))}}),
         16,
         {32}},
    };
}

QString SeedPath(const char* name) {
    return QStringLiteral(HTMLPOPUP_SOURCE_DIR "/fuzz/corpus/fuzz_picture/") + name;
}

TEST(PictureFuzzSeeds, IconSeedsAreWhatTheFixturesMakeAndDecodeToTheKeptSizes) {
    testing::EnsureQtApplication();
    const bool write = qEnvironmentVariableIsSet("HTMLPOPUP_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : IconSeeds()) {
        SCOPED_TRACE(seed.Name);
        const QByteArray input = QByteArray(1, '\x01') + seed.Bytes;  // frame 1
        QFile file(SeedPath(seed.Name));
        if (write) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(input);
        } else {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), input);
        }
        EXPECT_LE(input.size(), 8 * 1024);
        const DecodedPicture decoded = DecodePictureBytes(seed.Bytes);
        EXPECT_EQ(decoded.Pixels.Width, seed.Width);
        std::vector<int> larger;
        if (decoded.Pixels.LargerSizes)
            for (const Bitmap& size : *decoded.Pixels.LargerSizes) larger.push_back(size.Width);
        EXPECT_EQ(larger, seed.Larger);
    }
}

}  // namespace
}  // namespace htmlpopup
