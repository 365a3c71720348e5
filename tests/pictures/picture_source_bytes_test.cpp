// The bytes of image files a picture cache keeps: one file's bytes once, however
// its path is spelled; within SourceBytesLimit, the least recently used bytes of
// files and resources let go and read again when needed, without the pictures
// telling of a change; bytes from streams kept; a file that does not decode kept
// by nobody; a file changed since it was read not taken for the bytes it had.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "FindPicture.h"
#include "HTMLPictureCache.h"
#include "PictureTestSupport.h"
#include "QtCanvas.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::InfoIconBytes;
using testing::LoadBytes;

// What the picture draws at its natural size on white, on the Qt canvas.
QImage Drawn(const MarkupPicture& picture) {
    QImage image(std::max(1, picture.Width()), std::max(1, picture.Height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QtCanvas canvas(image);
    canvas.SetPixelsPerInch(96, 96);
    picture.Draw(canvas, {0, 0, image.width(), image.height()});
    return image;
}

// A 64 x 64 BMP of the colour: 12,342 bytes, whatever the colour.
QByteArray Bmp(QRgb color) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(color);
    return testing::Encoded(image, "bmp");
}

class SourceBytesTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The markup's location of a path under the folder, upper-cased as the
    // renderer's references are.
    std::string Location(const QString& rest) const {
        return "FILE://" + (folder_.path() + rest).toUpper().toStdString();
    }
    THTMLPicture* Show(const std::string& location) {
        return static_cast<THTMLPicture*>(FindPicture(location, nullptr, &cache_));
    }

    QTemporaryDir folder_;
    THTMLPictureCache cache_;
};

// "dir/a.bmp", "dir/./a.bmp", "dir//a.bmp", "dir/sub/../a.bmp" and a hard link
// are one file; a copy of it is another.
TEST_F(SourceBytesTest, OneFileKeepsItsBytesOnceWhateverItsPath) {
    const QByteArray bytes = Bmp(qRgb(200, 40, 40));
    const QString path = Write("Pics/A.bmp", bytes);
    QDir(folder_.path()).mkpath("Pics/Sub");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(folder_.filePath("Pics/Linked.bmp")).constData()),
              0);
    std::vector<std::string> locations;
    for (int dots = 0; dots < 95; ++dots) {
        std::string location = Location("/Pics");
        for (int i = 0; i < dots; ++i) location += i % 2 == 0 ? "/." : "/";
        locations.push_back(location + "/A.BMP");
    }
    locations.push_back(Location("/Pics/Sub/../A.bmp"));
    locations.push_back(Location("/Pics/Linked.bmp"));
    std::vector<THTMLPicture*> pictures;
    for (const std::string& location : locations) pictures.push_back(Show(location));
    EXPECT_EQ(cache_.Count(), 97);
    EXPECT_EQ(cache_.SourceCount(), 1);
    EXPECT_EQ(cache_.SourceBytes(), static_cast<std::size_t>(bytes.size()));
    for (const THTMLPicture* picture : pictures) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->SourceBytes(), bytes);
        EXPECT_EQ(picture->Width(), 64);
    }

    Write("Pics/Copy.bmp", bytes);
    Show(Location("/Pics/Copy.bmp"));
    EXPECT_EQ(cache_.SourceCount(), 2);
    EXPECT_EQ(cache_.SourceBytes(), 2 * static_cast<std::size_t>(bytes.size()));
}

// Five files of 12,342 bytes under a budget of two and a half, and no room for
// decoded pixels: the cache keeps the bytes of the two last used; every picture
// still draws as it did, reading its bytes again, and none tells of a change.
TEST_F(SourceBytesTest, OverTheLimitBytesAreLetGoAndReadAgain) {
    const std::size_t size = static_cast<std::size_t>(Bmp(0).size());
    cache_.SetSourceBytesLimit(size * 5 / 2);
    cache_.SetDecodedBytesLimit(0);
    std::vector<THTMLPicture*> pictures;
    std::vector<QImage> firstDrawn;
    std::vector<std::uint64_t> changes;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QString name = QString("p%1.bmp").arg(i);
        Write(name, Bmp(qRgb(40 * i, 255 - 40 * i, 90)));
        pictures.push_back(Show(Location("/" + name)));
        ASSERT_NE(pictures.back(), nullptr);
        firstDrawn.push_back(Drawn(*pictures.back()));
        changes.push_back(pictures.back()->ChangeCount());
        EXPECT_EQ(cache_.SourceCount(), std::min(i + 1, 2));
        EXPECT_EQ(cache_.SourceBytes(), cache_.SourceCount() * size);
    }
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::to_string(round) + ", " + std::to_string(i));
            EXPECT_EQ(Drawn(*pictures[i]), firstDrawn[i]);
            EXPECT_EQ(pictures[i]->ChangeCount(), changes[i]);
            EXPECT_EQ(cache_.SourceCount(), 2);
            EXPECT_LE(cache_.SourceBytes(), cache_.SourceBytesLimit());
        }
    }
    EXPECT_NE(firstDrawn[0], firstDrawn[1]);
    EXPECT_EQ(pictures[0]->SourceBytes(), Bmp(qRgb(0, 255, 90)));

    cache_.SetSourceBytesLimit(0);  // lowering lets go at once
    EXPECT_EQ(cache_.SourceCount(), 0);
    EXPECT_EQ(cache_.SourceBytes(), 0u);
}

// Bytes from streams have nowhere to come back from: they stay, over the limit
// too. A resource's bytes are let go and read again.
TEST_F(SourceBytesTest, StreamBytesStayAndResourceBytesComeBack) {
    cache_.SetSourceBytesLimit(0);
    cache_.SetDecodedBytesLimit(0);
    THTMLPicture* streamed = cache_.NewPicture();
    LoadBytes(*streamed, Bmp(qRgb(1, 2, 3)));
    THTMLPicture* resource = Show("RES://INFO");
    ASSERT_NE(resource, nullptr);
    const QImage resourceDrawn = Drawn(*resource);
    Show(Location("/none.png"));  // another use: the resource's bytes go
    Write("other.bmp", Bmp(qRgb(9, 9, 9)));
    Show(Location("/other.bmp"));
    Drawn(*streamed);
    EXPECT_EQ(cache_.SourceCount(), 1);
    EXPECT_EQ(cache_.SourceBytes(), static_cast<std::size_t>(Bmp(0).size()));
    EXPECT_EQ(streamed->SourceBytes(), Bmp(qRgb(1, 2, 3)));
    EXPECT_EQ(Drawn(*resource), resourceDrawn);
    EXPECT_EQ(resource->SourceBytes(), InfoIconBytes());
}

// Bytes that do not decode are not needed to draw: a file of zeros named by a
// hundred paths keeps none, and its bytes are still read when asked for.
TEST_F(SourceBytesTest, AFileThatDoesNotDecodeKeepsNoBytes) {
    const QByteArray zeros(100000, '\0');
    Write("zeros.png", zeros);
    for (int dots = 0; dots < 100; ++dots) {
        std::string location = Location("");
        for (int i = 0; i < dots; ++i) location += "/.";
        EXPECT_EQ(Show(location + "/ZEROS.PNG"), nullptr);  // empty: nothing to show
    }
    EXPECT_EQ(cache_.Count(), 100);
    EXPECT_EQ(cache_.SourceBytes(), 0u);
    EXPECT_EQ(cache_.SourceCount(), 0);
    const THTMLPicture& first = *cache_.PictureAt(0);
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(first.SourceBytes(), zeros);
}

// A file written again after its bytes were let go is not taken for them: the
// picture draws nothing (its size stays), and a picture loading the file anew
// shows what it holds now.
TEST_F(SourceBytesTest, AFileChangedSinceItWasReadIsNotTakenForItsBytes) {
    cache_.SetSourceBytesLimit(0);
    cache_.SetDecodedBytesLimit(0);
    Write("a.bmp", Bmp(qRgb(200, 0, 0)));
    THTMLPicture* picture = Show(Location("/a.bmp"));
    ASSERT_NE(picture, nullptr);
    const std::uint64_t changes = picture->ChangeCount();
    Write("b.bmp", Bmp(qRgb(0, 0, 200)));
    Show(Location("/b.bmp"));
    ASSERT_EQ(cache_.SourceCount(), 1);  // only b's, in use

    QImage larger(80, 64, QImage::Format_RGB32);
    larger.fill(qRgb(0, 200, 0));
    Write("a.bmp", testing::Encoded(larger, "bmp"));
    QImage white(64, 64, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(Drawn(*picture), white);
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_TRUE(picture->SourceBytes().isEmpty());
    EXPECT_EQ(picture->ChangeCount(), changes);

    THTMLPicture* again = Show(Location("/./a.bmp"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Width(), 80);
}

}  // namespace
}  // namespace htmlpopup
