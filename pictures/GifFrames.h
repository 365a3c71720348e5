// Reading what a picture needs from GIF bytes without decoding them: whether the
// bytes are a GIF, where its frames start, which bytes to hand the decoder so that
// it shows a chosen frame, and where the first image lies on the logical screen.
//
// A frame start is a position j with bytes 21 F9 04 at j, j+1, j+2, 2C at j+8, and
// j + 9 < n: a graphic control extension of block size 4 directly followed by an
// image descriptor. Every position is tested and the block structure is not
// parsed, so such a run inside a colour table or image data counts too; that is
// how frames are numbered for the stored Frame, so it must stay this way.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace htmlpopup {

// At least 5 bytes, the first four "GIF8".
bool IsGifData(const QByteArray& bytes);

bool IsGifFrameStart(const QByteArray& bytes, qsizetype j);

int CountGifFrameStarts(const QByteArray& bytes);

// Little-endian 16-bit value at `at`; bytes past the end count as 0.
std::uint16_t GifWord(const QByteArray& bytes, qsizetype at);

struct GifFrameSelection {
    QByteArray Kept;            // the bytes for the decoder
    std::uint16_t OffsetX = 0;  // left and top of the chosen frame's descriptor
    std::uint16_t OffsetY = 0;
};

// Drops the bytes of frames 1 .. frame - 1 (each from its frame start to the
// next), keeping everything before the first frame start and from frame `frame`
// on. frame <= 0 keeps all and leaves the offsets at 0; a frame beyond the count
// drops every frame and the trailer.
GifFrameSelection SelectGifFrame(const QByteArray& bytes, int frame);

struct GifImageRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The rectangle of the first image descriptor, found by walking the GIF's blocks
// (header, screen descriptor, global table, extensions); none when the walk does
// not reach an image.
std::optional<GifImageRect> FirstGifImageRect(const QByteArray& bytes);

}  // namespace htmlpopup
