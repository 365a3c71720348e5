// THTMLPicture: its state when new, loading and saving through streams, the
// decoding failures, drawing, Assign, LoadFromFile and its stored properties.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <climits>

#include "FixedMetricsCanvas.h"
#include "GifFixtures.h"
#include "HTMLPicture.h"
#include "PictureTestSupport.h"
#include "QtCanvas.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::GifImage;
using testing::InfoIconBytes;
using testing::LoadBytes;
using testing::MakeGif;
using testing::RaisedMessage;
using testing::SavedBytes;
using testing::ToQByteArray;

// A 3 x 2 single-image GIF of white pixels.
QByteArray SmallGif() {
    // The single entry sits at offset 0, 0 and covers the whole 3 x 2 screen. Later tests lean on
    // what this gives: Width 3, Height 2 and a CountFrames of 0.
    return ToQByteArray(MakeGif(3, 2, {{0, 0, 3, 2, 1, false}}));
}

class HTMLPictureTest : public ::testing::Test {
protected:
    // Runs before each test, so that Qt's application object exists before a picture is decoded or
    // painted.
    void SetUp() override { EnsureQtApplication(); }
};

TEST_F(HTMLPictureTest, NewPictureIsEmptyAndDrawsNothing) {
    THTMLPicture picture;
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(picture.PixelWidth(), 0);
    EXPECT_EQ(picture.PixelHeight(), 0);
    // With no bytes the count is -1, which differs from the 0 that a loaded single-image GIF
    // gives. Frame numbers start at 1, so a new picture already points at the first one.
    EXPECT_EQ(picture.CountFrames(), -1);
    EXPECT_EQ(picture.Frame(), 1);
    EXPECT_FALSE(picture.Stretch);
    EXPECT_TRUE(picture.LoadInBackground());
    EXPECT_FALSE(picture.DownloadPending());
    EXPECT_EQ(picture.CacheKey(), "");
    EXPECT_EQ(picture.FrameOffsetX(), 0);
    EXPECT_EQ(picture.DecodedBitmap(), nullptr);

    // Drawing an empty picture must neither raise nor leave a record on the canvas, and saving it
    // writes zero bytes.
    FixedMetricsCanvas canvas;
    picture.Draw(canvas, {0, 0, 50, 50});
    EXPECT_TRUE(canvas.Records.empty());
    EXPECT_TRUE(SavedBytes(picture).isEmpty());
}

TEST_F(HTMLPictureTest, FrameWithoutBytesIsOnlyStored) {
    THTMLPicture picture;
    int frameChanges = 0;
    picture.OnFrameChange = [&](TGraphic*) { ++frameChanges; };
    // With no bytes there is nothing to decode, so the number is kept as it is and OnFrameChange
    // stays silent. Keeping it matters when stored properties are read: Frame comes before Data
    // there, and the later decoding uses it.
    picture.SetFrame(3);
    EXPECT_EQ(picture.Frame(), 3);
    EXPECT_EQ(frameChanges, 0);
    EXPECT_TRUE(picture.Empty());
}

TEST_F(HTMLPictureTest, LoadFromStreamReadsFromTheStartKeepsBytesAndRaisesOnChange) {
    const QByteArray gif = SmallGif();
    // QBuffer takes a pointer to a byte array it may change, so it works on a copy and gif stays
    // as the expected value.
    QByteArray data = gif;
    QBuffer source(&data);
    source.open(QIODevice::ReadOnly);
    source.seek(7);  // the picture must not start here

    THTMLPicture picture;
    std::vector<TGraphic*> senders;
    picture.OnChange = [&](TGraphic* sender) { senders.push_back(sender); };
    picture.LoadFromStream(&source);

    // Position 7 is already past the six-byte GIF signature, so a load from the current position
    // would neither keep the same bytes nor decode them.
    EXPECT_EQ(picture.SourceBytes(), gif);
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    // Stops the test if the count is wrong, because the next line reads the first element.
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], &picture);

    // ReadData is the same load without the notification.
    QBuffer again(&data);
    again.open(QIODevice::ReadOnly);
    picture.ReadData(&again);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(picture.SourceBytes(), gif);
}

TEST_F(HTMLPictureTest, SaveToStreamWritesAllBytesAtTheTargetPosition) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    QByteArray target("0123456789");
    QBuffer buffer(&target);
    buffer.open(QIODevice::ReadWrite);
    // Writing starts at 4, so "0123" survives. The GIF is longer than the six characters that
    // follow, so nothing of "456789" is left behind it.
    buffer.seek(4);
    picture.SaveToStream(&buffer);
    EXPECT_EQ(target, QByteArray("0123") + SmallGif());

    // WriteData puts out the same plain bytes as SaveToStream, with no length or header in front.
    QByteArray viaWriteData;
    QBuffer second(&viaWriteData);
    second.open(QIODevice::WriteOnly);
    picture.WriteData(&second);
    EXPECT_EQ(viaWriteData, SmallGif());
}

TEST_F(HTMLPictureTest, NullStreamsAreIgnored) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    int changes = 0;
    picture.OnChange = [&](TGraphic*) { ++changes; };
    // A null stream is not treated as an empty one: the loads leave the old bytes in place and
    // raise no OnChange, and the saves simply return.
    picture.LoadFromStream(nullptr);
    picture.ReadData(nullptr);
    picture.SaveToStream(nullptr);
    picture.WriteData(nullptr);
    EXPECT_EQ(picture.SourceBytes(), SmallGif());
    EXPECT_EQ(changes, 0);
}

// Each failure leaves the bytes stored and the picture not empty, but with
// nothing decoded: it draws nothing, has size 0 and still writes its "Data".
TEST_F(HTMLPictureTest, DecodingFailuresRaiseTheFixedMessages) {
    // A 4 x 4 header followed directly by the GIF trailer byte 0x3B: a recognisable GIF that ends
    // before any image.
    QByteArray headerOnly = ToQByteArray(testing::GifHeader(4, 4));
    headerOnly.append('\x3B');
    // The message depends on how far decoding gets. Bytes that match no known format, or no bytes
    // at all, give the text with "Invalid format"; bytes whose signature is recognised but which
    // yield no image give the shorter one.
    const struct {
        const char* What;
        QByteArray Bytes;
        std::string Message;
    } cases[] = {
        {"text", "This is not an image at all", "Could not load image. Invalid format"},
        {"no bytes", QByteArray(), "Could not load image. Invalid format"},
        {"PNG signature only", QByteArray("\x89PNG\r\n\x1a\n", 8), "Could not load image"},
        {"GIF without images", headerOnly, "Could not load image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        THTMLPicture picture;
        EXPECT_EQ(RaisedMessage([&] { LoadBytes(picture, c.Bytes); }), c.Message);
        EXPECT_FALSE(picture.Empty());
        EXPECT_EQ(picture.SourceBytes(), c.Bytes);
        EXPECT_EQ(picture.Width(), 0);
        EXPECT_EQ(picture.PixelHeight(), 0);
        FixedMetricsCanvas canvas;
        picture.Draw(canvas, {0, 0, 10, 10});
        EXPECT_TRUE(canvas.Records.empty());
        StoredProperties stored;
        picture.WriteProperties(stored);
        // A new picture stores just Stretch and Frame, so a third entry means the bytes are
        // written although they did not decode. This holds for the "no bytes" case as well: the
        // length of the bytes does not decide whether Data is written.
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[2].Name, "Data");
    }
}

TEST_F(HTMLPictureTest, AReadFailureReplacesAPictureThatWasShown) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    ASSERT_EQ(picture.Width(), 3);
    EXPECT_NE(RaisedMessage([&] { LoadBytes(picture, "junk"); }), "");
    // The pixels of the earlier GIF must go when the new bytes fail. Otherwise the picture would
    // show an image that no longer matches its SourceBytes.
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.DecodedBitmap(), nullptr);
}

TEST_F(HTMLPictureTest, DrawUsesTheNaturalSizeAtTheCanvasResolutionUnlessStretched) {
    THTMLPicture picture;
    LoadBytes(picture, InfoIconBytes());
    ASSERT_EQ(picture.Width(), 32);
    // Without Stretch only the left and top of Given count, and the size is 32 * Ppi / 96: at 144
    // that is 48, even for an empty rectangle. With Stretch the rectangle is used unchanged at any
    // resolution. In the last case INT_MAX - 8 + 32 would overflow int, so the right and bottom
    // edges are held at INT_MAX.
    const struct {
        int Ppi;
        bool Stretch;
        TRect Given;
        TRect Drawn;
    } cases[] = {
        {96, false, {10, 20, 200, 300}, {10, 20, 42, 52}},
        {120, false, {10, 20, 11, 21}, {10, 20, 50, 60}},  // 32 * 120 / 96
        {144, false, {0, 0, 0, 0}, {0, 0, 48, 48}},
        {96, true, {10, 20, 110, 70}, {10, 20, 110, 70}},
        {120, true, {5, 5, 6, 6}, {5, 5, 6, 6}},
        // Placed at the far end of int (a tab there): the picture ends where int does.
        {96,
         false,
         {INT_MAX - 8, INT_MAX - 4, INT_MAX, INT_MAX},
         {INT_MAX - 8, INT_MAX - 4, INT_MAX, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ppi);
        picture.Stretch = c.Stretch;
        FixedMetricsCanvas canvas(c.Ppi);
        picture.Draw(canvas, c.Given);
        ASSERT_EQ(canvas.Records.size(), 1u);
        EXPECT_EQ(canvas.Records[0].Kind, FixedMetricsCanvas::Op::DrawBitmap);
        EXPECT_EQ(canvas.Records[0].Rect, c.Drawn);
        // The bitmap is handed over at its own 32 x 32 in every case; fitting it to the rectangle
        // is left to the canvas.
        EXPECT_EQ(canvas.Records[0].BitmapSize, (TSize{32, 32}));
    }
}

TEST_F(HTMLPictureTest, DrawsRealPixelsOnTheQtCanvas) {
    THTMLPicture picture;
    LoadBytes(picture, InfoIconBytes());

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::green);
    {
        // The inner block ends the canvas before the pixels are read, so that its painting on the
        // image is finished by then.
        QtCanvas canvas(image);
        // The rectangle reaches beyond the 40 x 40 image, but without Stretch only its corner
        // matters. The checks below expect the icon at 32 x 32, so image pixel 4 + n is icon pixel
        // n.
        picture.Draw(canvas, {4, 4, 100, 100});
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::green));           // outside the icon
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::green));           // transparent corner
    EXPECT_EQ(image.pixelColor(4 + 16, 4 + 8), QColor(Qt::white));  // the dot of the "i"
    // Bounds instead of an exact colour: any clearly blue shade passes.
    const QColor disc = image.pixelColor(4 + 8, 4 + 20);
    EXPECT_GT(disc.blue(), 150);
    EXPECT_LT(disc.red(), 120);
}

// Neither null nor a picture, so it takes Assign down its third path, where there are no bytes to
// copy.
class OtherPersistent : public TPersistent {};

TEST_F(HTMLPictureTest, AssignFromNoneClearsAfterTheFrameReset) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    int frameChanges = 0;
    picture.OnFrameChange = [&](TGraphic*) { ++frameChanges; };
    picture.SetFrame(5);
    // Once bytes are loaded, SetFrame does notify, even for frame 5 of a GIF with one image. The
    // picture without bytes above stayed silent.
    ASSERT_EQ(frameChanges, 1);
    picture.Assign(nullptr);
    EXPECT_EQ(frameChanges, 2);  // the reset to 1 decoded the old bytes
    EXPECT_EQ(picture.Frame(), 1);
    EXPECT_TRUE(picture.Empty());
    // Assigning null drops the bytes too, whereas an object of another class leaves them in place.
    EXPECT_TRUE(picture.SourceBytes().isEmpty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.CountFrames(), -1);
}

TEST_F(HTMLPictureTest, AssignFromAnEmptyPictureDecodesNoBytes) {
    THTMLPicture source;
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    // An empty source is not the same as null: its zero bytes are copied and then decoded, which
    // fails just as loading an empty stream does. The target ends up not empty yet without bytes,
    // so a caller who wants a cleared picture has to pass nullptr.
    EXPECT_EQ(RaisedMessage([&] { picture.Assign(&source); }),
              "Could not load image. Invalid format");
    EXPECT_FALSE(picture.Empty());
    EXPECT_TRUE(picture.SourceBytes().isEmpty());
}

TEST_F(HTMLPictureTest, AssignFromAnotherClassOnlyEmpties) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    OtherPersistent other;
    EXPECT_NO_THROW(picture.Assign(&other));
    EXPECT_TRUE(picture.Empty());
    // Empty() being true does not mean that there are no bytes. Here the old ones stay readable
    // through SourceBytes.
    EXPECT_EQ(picture.SourceBytes(), SmallGif());
}

TEST_F(HTMLPictureTest, AssignCopiesBytesAndResetsFrameButNotStretch) {
    THTMLPicture source;
    LoadBytes(source, InfoIconBytes());
    source.Stretch = true;
    THTMLPicture picture;
    // Moves Frame away from its default, so that the 1 expected after Assign proves a reset.
    picture.SetFrame(4);
    int changes = 0;
    picture.OnChange = [&](TGraphic*) { ++changes; };
    picture.Assign(&source);
    EXPECT_EQ(picture.SourceBytes(), InfoIconBytes());
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(picture.Frame(), 1);
    // The source had Stretch on, so false shows that Assign leaves this setting to the target.
    EXPECT_FALSE(picture.Stretch);
    // The whole Assign raises OnChange once.
    EXPECT_EQ(changes, 1);
}

// The Frame reset counts the old bytes' frames; the copy must count its own.
TEST_F(HTMLPictureTest, AssignCountsTheFramesOfTheCopiedBytes) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    ASSERT_EQ(picture.CountFrames(), 0);
    THTMLPicture source;
    // The second frame is 5 x 4 at 4, 3 and so reaches the far corner of the 9 x 7 screen. No size
    // is shared between the frames and the screen, which tells the two widths checked below apart.
    LoadBytes(source, ToQByteArray(MakeGif(9, 7, {{0, 0, 2, 2, 1, true}, {4, 3, 5, 4, 1, true}})));
    // If Assign copied the source's Frame as well, Width would come out as 5 instead of 2.
    source.SetFrame(2);
    picture.Assign(&source);
    EXPECT_EQ(picture.CountFrames(), 2);
    EXPECT_EQ(picture.PixelWidth(), 9);
    EXPECT_EQ(picture.Width(), 2);  // Frame is back to 1: the first frame's own size
}

// The old bytes are about to be replaced, so failing to decode them again for
// the Frame reset must not stop the copy.
TEST_F(HTMLPictureTest, AssignOverUndecodableBytesStillCopies) {
    THTMLPicture picture;
    // The failed load leaves its bytes stored, which gives the Frame reset inside Assign something
    // to fail on.
    EXPECT_NE(RaisedMessage([&] { LoadBytes(picture, "not an image"); }), "");
    THTMLPicture source;
    LoadBytes(source, SmallGif());
    EXPECT_NO_THROW(picture.Assign(&source));
    EXPECT_EQ(picture.SourceBytes(), SmallGif());
    EXPECT_EQ(picture.Width(), 3);
}

class LoadFromFileTest : public HTMLPictureTest {
protected:
    // Returns the full path. The QFile closes as it goes out of scope, so the bytes are on disk
    // before the caller opens the file.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder_.filePath(name));
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function
        // has to return one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Each test gets its own directory, removed together with its contents when the fixture is
    // destroyed.
    QTemporaryDir folder_;
};

TEST_F(LoadFromFileTest, LoadsTheFileAndRaisesOnChange) {
    THTMLPicture picture;
    int changes = 0;
    picture.OnChange = [&](TGraphic*) { ++changes; };
    picture.LoadFromFile(Write("icon.ico", InfoIconBytes()));
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.SourceBytes(), InfoIconBytes());
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(changes, 1);
}

TEST_F(LoadFromFileTest, AMissingFileKeepsTheOldBytesAndEmpties) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    EXPECT_NO_THROW(picture.LoadFromFile(folder_.filePath("missing.gif")));
    // A missing file raises nothing and empties the picture, but the previous bytes stay and are
    // still what a save writes.
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(SavedBytes(picture), SmallGif());
}

TEST_F(LoadFromFileTest, AnUndecodableFileKeepsItsBytesAndEmpties) {
    THTMLPicture picture;
    LoadBytes(picture, SmallGif());
    EXPECT_NO_THROW(picture.LoadFromFile(Write("bad.gif", "GIF89a but nothing else")));
    // The file could be read, so its bytes replaced the old ones before decoding failed. The same
    // failure through LoadFromStream raises and leaves Empty() false; LoadFromFile swallows the
    // exception and empties the picture.
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.SourceBytes(), QByteArray("GIF89a but nothing else"));
}

TEST_F(LoadFromFileTest, AFailingOnChangeHandlerIsSwallowedToo) {
    THTMLPicture picture;
    // The handler runs inside the part of LoadFromFile whose exceptions are swallowed. A file that
    // decodes well therefore still ends as an empty picture with its bytes kept.
    picture.OnChange = [](TGraphic*) { throw Exception("handler failed"); };
    EXPECT_NO_THROW(picture.LoadFromFile(Write("icon.ico", InfoIconBytes())));
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.SourceBytes(), InfoIconBytes());
}

TEST_F(HTMLPictureTest, WritesStretchFrameThenDataWithThePrefix) {
    THTMLPicture picture;
    StoredProperties empty;
    picture.WriteProperties(empty, "Picture.");
    // Data is left out for an empty picture, and the prefix is put before each name.
    EXPECT_EQ(empty, (StoredProperties{{"Picture.Stretch", StoredValue::MakeBoolean(false)},
                                       {"Picture.Frame", StoredValue::MakeInteger(1)}}));

    LoadBytes(picture, SmallGif());
    picture.Stretch = true;
    StoredProperties loaded;
    picture.WriteProperties(loaded);
    // The comparison covers the order too. Frame has to come before Data, so that reading the list
    // back decodes the wanted frame straight away.
    EXPECT_EQ(loaded,
              (StoredProperties{{"Stretch", StoredValue::MakeBoolean(true)},
                                {"Frame", StoredValue::MakeInteger(1)},
                                {"Data", StoredValue::MakeBinary(testing::ToBytes(SmallGif()))}}));
}

TEST_F(HTMLPictureTest, ReadsItsPropertiesAndRejectsWrongKinds) {
    // Three frames on an 8 x 6 screen. The second, 4 x 3 at offset 3, 2, supplies the offsets and
    // the width expected after Data is read.
    const QByteArray gif = ToQByteArray(
        MakeGif(8, 6, {{0, 0, 2, 2, 1, true}, {3, 2, 4, 3, 1, true}, {1, 1, 1, 1, 0, true}}));
    THTMLPicture picture;
    int frameChanges = 0;
    picture.OnFrameChange = [&](TGraphic*) { ++frameChanges; };
    // Stored order: Frame arrives while there are no bytes, Data then decodes it.
    EXPECT_TRUE(picture.ReadProperty("Stretch", StoredValue::MakeBoolean(true)));
    EXPECT_TRUE(picture.ReadProperty("Frame", StoredValue::MakeInteger(2)));
    EXPECT_TRUE(picture.ReadProperty("Data", StoredValue::MakeBinary(testing::ToBytes(gif))));
    EXPECT_EQ(frameChanges, 0);
    EXPECT_TRUE(picture.Stretch);
    EXPECT_EQ(picture.SourceBytes(), gif);
    EXPECT_EQ(picture.FrameOffsetX(), 3);
    EXPECT_EQ(picture.FrameOffsetY(), 2);
    EXPECT_EQ(picture.Width(), 4);

    // An unknown name answers false, so a caller can tell it from a known name with an unusable
    // value, which raises.
    EXPECT_FALSE(picture.ReadProperty("Transparent", StoredValue::MakeBoolean(true)));
    EXPECT_THROW(picture.ReadProperty("Stretch", StoredValue::MakeInteger(1)), Exception);
    EXPECT_THROW(picture.ReadProperty("Frame", StoredValue::MakeString("2")), Exception);
    // 1LL << 40 does not fit a 32-bit int, and cutting it down would silently give 0.
    EXPECT_THROW(picture.ReadProperty("Frame", StoredValue::MakeInteger(1LL << 40)), Exception);
    EXPECT_THROW(picture.ReadProperty("Data", StoredValue::MakeString("GIF")), Exception);
    // The refused values left the frame as it was.
    EXPECT_EQ(picture.Frame(), 2);
}

}  // namespace
}  // namespace htmlpopup
