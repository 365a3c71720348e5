#include "GifFrames.h"

namespace htmlpopup {

namespace {

// A frame start only promises bytes up to j + 9, while its descriptor's left and
// top run to j + 12: bytes past the end read as 0.
std::uint8_t ByteAt(const QByteArray& bytes, qsizetype at) {
    return at >= 0 && at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}

// Position after the data sub-blocks starting at `at` (their zero terminator
// included); -1 when they run past the end.
qsizetype SkipSubBlocks(const QByteArray& bytes, qsizetype at) {
    while (at < bytes.size()) {
        const int length = ByteAt(bytes, at);
        if (length == 0) return at + 1;
        at += 1 + length;
    }
    return -1;
}

}  // namespace

bool IsGifData(const QByteArray& bytes) {
    return bytes.size() >= 5 && bytes.startsWith("GIF8");
}

bool IsGifFrameStart(const QByteArray& bytes, qsizetype j) {
    return j >= 0 && j + 9 < bytes.size() && ByteAt(bytes, j) == 0x21 &&
           ByteAt(bytes, j + 1) == 0xF9 && ByteAt(bytes, j + 2) == 0x04 &&
           ByteAt(bytes, j + 8) == 0x2C;
}

int CountGifFrameStarts(const QByteArray& bytes) {
    int count = 0;
    for (qsizetype j = 0; j < bytes.size(); ++j)
        if (IsGifFrameStart(bytes, j)) ++count;
    return count;
}

std::uint16_t GifWord(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(ByteAt(bytes, at) | (ByteAt(bytes, at + 1) << 8));
}

GifFrameSelection SelectGifFrame(const QByteArray& bytes, int frame) {
    GifFrameSelection selection;
    selection.Kept.reserve(bytes.size());
    bool skipping = false;
    int k = 1;
    for (qsizetype j = 0; j < bytes.size(); ++j) {
        if (IsGifFrameStart(bytes, j)) {
            if (k == frame) {
                selection.OffsetX = GifWord(bytes, j + 9);
                selection.OffsetY = GifWord(bytes, j + 11);
            }
            ++k;
            skipping = frame >= k;
        }
        if (!skipping) selection.Kept.append(bytes[j]);
    }
    return selection;
}

std::optional<GifImageRect> FirstGifImageRect(const QByteArray& bytes) {
    if (bytes.size() < 13 || !bytes.startsWith("GIF8")) return std::nullopt;
    qsizetype at = 13;
    const std::uint8_t screenFlags = ByteAt(bytes, 10);
    if (screenFlags & 0x80) at += 3 * (2 << (screenFlags & 0x07));
    while (at >= 0 && at < bytes.size()) {
        const std::uint8_t introducer = ByteAt(bytes, at);
        if (introducer == 0x2C) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return GifImageRect{GifWord(bytes, at + 1), GifWord(bytes, at + 3),
                                GifWord(bytes, at + 5), GifWord(bytes, at + 7)};
        }
        if (introducer != 0x21 || at + 2 > bytes.size()) return std::nullopt;
        at = SkipSubBlocks(bytes, at + 2);  // past the introducer and the label
    }
    return std::nullopt;
}

}  // namespace htmlpopup
