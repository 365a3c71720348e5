// Picture bytes through THTMLPicture: loading and decoding (GIF frame selection
// included), the frame count, choosing a frame, the sizes, drawing, copying to
// another picture and storing. The first byte chooses the frame (a signed value,
// so 0, negative and out-of-range frames come up), the rest are the bytes.
// Decoding failures are the picture's documented exceptions; anything else is a
// finding, and so is a picture that does not keep its bytes as they were given.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Exception.h"
#include "FixedMetricsCanvas.h"
#include "FuzzInput.h"
#include "HTMLPicture.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_picture: %s\n", what);
    std::abort();
}

// Runs a step that may fail the way decoding fails; other exceptions escape.
template <class Step>
void Decoding(Step step) {
    try {
        step();
    } catch (const htmlpopup::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    // Qt's readers may allocate up to 128 MB for an image whose header claims a
    // huge size; under the sanitizers that alone takes seconds a run. The popup's
    // pictures are small, so the fuzzer keeps images to 16 MB and spends its time
    // on the parsing.
    QImageReader::setAllocationLimit(16);
    // Qt's readers warn about what they refuse, up to hundreds of thousands of
    // lines for one damaged icon directory. Those warnings are not findings, and
    // writing them would take most of the fuzzer's time; fatal messages still
    // abort after the handler returns.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace htmlpopup;
    fuzz::FuzzInput input(data, size);
    const int frame = input.SignedByte();
    QByteArray bytes(reinterpret_cast<const char*>(input.Rest()),
                     static_cast<qsizetype>(input.RestSize()));

    THTMLPicture picture;
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    Decoding([&] { picture.LoadFromStream(&source); });
    Require(picture.SourceBytes() == bytes, "the loaded bytes differ from the stream");
    const int frames = picture.CountFrames();
    Require(frames == -1 || (frames >= 0 && picture.IsGifData()), "frames counted in no GIF");
    Decoding([&] { picture.SetFrame(frame); });
    Require(picture.SourceBytes() == bytes, "choosing a frame changed the bytes");

    FixedMetricsCanvas canvas;
    const int width = picture.PixelWidth();
    const int height = picture.PixelHeight();
    picture.Draw(canvas, TRect{0, 0, width, height});
    picture.Stretch = true;
    picture.Draw(canvas, TRect{3, 4, 3 + picture.Width() / 2 + 1, 4 + picture.Height() + 2});
    (void)picture.FrameOffsetX();
    (void)picture.FrameOffsetY();

    THTMLPicture copy;
    Decoding([&] { copy.Assign(&picture); });
    Require(copy.SourceBytes() == bytes, "a copy has other bytes");

    QByteArray stored;
    QBuffer target(&stored);
    target.open(QIODevice::WriteOnly);
    picture.WriteData(&target);
    Require(stored == bytes, "the stored data are not the bytes");
    return 0;
}
