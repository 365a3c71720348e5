// Which larger sizes of a picture are kept. An icon file holds one picture in
// several sizes: the picture shows the first and keeps larger ones for screens with
// more device pixels per layout pixel, where the canvas draws from the smallest
// size that covers the device pixels (BitmapForDeviceSize). Only the sizes some
// device pixel ratio up to kLargestDevicePixelRatio would draw from are kept, and
// only as many as fit in a room of bytes, so that a file naming thousands of
// entries costs what a few do.
#pragma once

#include <QSize>
#include <cstddef>
#include <vector>

namespace htmlpopup {

constexpr int kLargestDevicePixelRatio = 3;

// The bytes of a premultiplied bitmap of that size.
std::size_t BitmapBytes(QSize size);

// The indexes in `sizes` of those kept beside `natural`, narrowest first: of its
// shape and wider, the first of each width, each narrower than
// kLargestDevicePixelRatio times the natural width and the narrowest not narrower;
// of these the narrowest that fit, all together, in `room` bytes.
std::vector<std::size_t> ChooseLargerSizes(QSize natural, const std::vector<QSize>& sizes,
                                           std::size_t room);

}  // namespace htmlpopup
