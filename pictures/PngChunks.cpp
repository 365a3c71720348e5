/*
 * Checks that the chunk lengths a PNG declares fit in the bytes at hand. A PNG at the start is
 * walked directly; otherwise the records of an icon directory lead to the images to walk. Chunk
 * data and checksums are skipped, not verified.
 */
#include "PngChunks.h"

#include <cstdint>
#include <cstring>

#include "IconDirectory.h"

namespace htmlpopup {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkHeaderSize = 8;  // length, type
constexpr std::size_t kChunkCrcSize = 4;

std::uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened before its shift, since shifting a promoted int by 24 could reach the
    // sign bit.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

bool PngAt(const unsigned char* bytes, std::size_t size, std::size_t start) {
    // start can be any offset an icon record names, so it is compared first to keep size - start
    // from wrapping.
    return start <= size && size - start >= sizeof kPngSignature &&
           std::memcmp(bytes + start, kPngSignature, sizeof kPngSignature) == 0;
}

// Walks the chunks of the PNG at start up to its end chunk or the end of the bytes.
bool ChunksFit(const unsigned char* bytes, std::size_t size, std::size_t start) {
    std::size_t at = start + sizeof kPngSignature;
    // at never passes size, because each step forward is checked against the bytes left.
    while (size - at >= kChunkHeaderSize) {
        const std::uint32_t length = BigEndian32(bytes + at);
        // With 100 bytes and a chunk at 33, 59 remain after the header: a length of 59 passes, 60
        // is refused.
        if (length > size - at - kChunkHeaderSize) return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += kChunkHeaderSize + length;
        if (size - at < kChunkCrcSize) return true;
        at += kChunkCrcSize;
    }
    return true;
}

}  // namespace

bool PngChunksFit(const unsigned char* bytes, std::size_t size) {
    if (PngAt(bytes, size, 0)) return ChunksFit(bytes, size, 0);
    using namespace icon_directory;
    if (!IsIconDirectory(bytes, size)) return true;
    const std::size_t records = RecordsWithin(bytes, size);
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t record = kHeaderSize + i * kRecordSize;
        const std::size_t start = LittleEndian32(bytes + record + kRecordOffsetField);
        if (PngAt(bytes, size, start) && !ChunksFit(bytes, size, start)) return false;
    }
    return true;
}

}  // namespace htmlpopup
