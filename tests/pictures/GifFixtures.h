// Tiny, valid GIF files built in the tests: a logical screen with a two-colour
// global table and any number of images, each optionally preceded by a graphic
// control extension (which is what makes a frame start). The image data are
// LZW-coded literally, with a clear code before every second pixel, so the code
// size never grows and any decoder reads them.
#pragma once

#include <cstdint>
#include <vector>

namespace htmlpopup::testing {

using Bytes = std::vector<std::uint8_t>;

struct GifImage {
    int Left = 0;
    int Top = 0;
    int Width = 1;
    int Height = 1;
    int ColorIndex = 1;            // every pixel of the image
    bool ControlExtension = true;  // preceded by 21 F9 04 ...
};

inline void PutWord(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Header, logical screen descriptor and a global table of black and white (or the
// two colours given as 0xRRGGBB).
inline Bytes GifHeader(int screenWidth, int screenHeight, std::uint32_t color0 = 0x000000,
                       std::uint32_t color1 = 0xFFFFFF) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, screenWidth);
    PutWord(out, screenHeight);
    out.insert(out.end(), {0x80, 0x00, 0x00});  // global table of 2 entries
    for (std::uint32_t c : {color0, color1}) {
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

// The LZW stream (minimum code size 2) of `count` pixels of one colour index,
// as data sub-blocks with their terminator.
inline Bytes GifPixelData(int count, int colorIndex) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) codes.push_back(4);  // clear
        codes.push_back(colorIndex);
    }
    codes.push_back(5);  // end of information
    Bytes packed;
    unsigned accumulator = 0;
    int bits = 0;
    for (int code : codes) {
        accumulator |= static_cast<unsigned>(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) packed.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
    Bytes out = {0x02};
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t len = std::min<size_t>(255, packed.size() - at);
        out.push_back(static_cast<std::uint8_t>(len));
        out.insert(out.end(), packed.begin() + at, packed.begin() + at + len);
    }
    out.push_back(0x00);
    return out;
}

inline Bytes GifImageBlock(const GifImage& image) {
    Bytes out;
    if (image.ControlExtension)
        out.insert(out.end(), {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00});
    out.push_back(0x2C);
    PutWord(out, image.Left);
    PutWord(out, image.Top);
    PutWord(out, image.Width);
    PutWord(out, image.Height);
    out.push_back(0x00);
    const Bytes data = GifPixelData(image.Width * image.Height, image.ColorIndex);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<GifImage>& images) {
    Bytes out = GifHeader(screenWidth, screenHeight);
    for (const GifImage& image : images) {
        const Bytes block = GifImageBlock(image);
        out.insert(out.end(), block.begin(), block.end());
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace htmlpopup::testing
