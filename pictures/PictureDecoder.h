// Turns the bytes a picture hands over into pixels once, when they are loaded or a
// frame is chosen, so drawing never decodes. Qt's image readers do the work (ICO,
// GIF, PNG, BMP, JPEG and the other installed formats); the result is kept as the
// renderer's premultiplied bitmap with a natural size in hundredths of a
// millimetre (HIMETRIC), which is pixels x 2540 / 96, decoded with one copy of the
// pixels at the peak (see BitmapReading.h). The picture is the file's first
// image. An icon file's larger entries of the same shape come with it as the
// bitmap's larger sizes, for screens with more device pixels per pixel: those a
// device pixel ratio up to 3 draws from (see LargerSizeChoice.h), each image the
// file holds decoded once however many records name it, and no more of them than
// keep the picture within kMostDecodedBytes.
#pragma once

#include <QByteArray>
#include <cstddef>

#include "Bitmap.h"

namespace htmlpopup {

// The most bytes of pixels a picture's larger sizes and natural size take
// together; the natural size alone may take more, up to Qt's allocation limit.
constexpr std::size_t kMostDecodedBytes = std::size_t{64} * 1024 * 1024;

struct DecodedPicture {
    Bitmap Pixels;
    int WidthHimetric = 0;
    int HeightHimetric = 0;
};

// Decodes the first image of `bytes`. For GIF data that is the first image's own
// rectangle, not the logical screen Qt composes it onto. Raises Exception with
// "Could not allocate memory for image" (memory ran out), "Could not create image
// stream" (no stream over the bytes), "Could not load image. Invalid format" (no
// reader knows the data) or "Could not load image" (a reader took the data but
// gave no image, or one larger than Qt's allocation limit).
DecodedPicture DecodePictureBytes(const QByteArray& bytes);

}  // namespace htmlpopup
