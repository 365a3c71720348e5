/*
 * Walks an icon file's directory and turns each record that names new bytes into an entry, taking
 * the size from the PNG or bitmap header found at the record's offset. Offsets and lengths come
 * from the file itself, so they are held against the bytes present before a header is read. An
 * image whose header is cut short or gives no usable size still gets an entry, with an empty size.
 */
#include "IconEntries.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "IconDirectory.h"

namespace htmlpopup {

namespace {

using namespace icon_directory;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngSizeEnd = 24;        // signature, IHDR length and type, width, height
constexpr std::size_t kBitmapHeaderSize = 40;  // BITMAPINFOHEADER

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

QSize PngSize(const unsigned char* image, std::size_t available) {
    // The first chunk's type follows the 8-byte signature and a 4-byte length, hence offset 12,
    // with width and height right after it at 16 and 20.
    if (available < kPngSizeEnd || std::memcmp(image + 12, "IHDR", 4) != 0) return {};
    const std::uint32_t width = BigEndian32(image + 16);
    const std::uint32_t height = BigEndian32(image + 20);
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// The record's size, or the header's where the record says 0 (the header's height
// counts the image and its mask).
QSize BitmapSize(const unsigned char* record, const unsigned char* image, std::size_t available) {
    if (available < kBitmapHeaderSize) return {};
    const auto headerWidth = static_cast<std::int32_t>(LittleEndian32(image + 4));
    const auto headerHeight = static_cast<std::int32_t>(LittleEndian32(image + 8));
    const int width = record[kRecordWidthField] != 0 ? record[kRecordWidthField] : headerWidth;
    // A record height of 0 with a header height of 512 gives 256; a negative header height fails
    // the test below and gives an empty size.
    const int height =
        record[kRecordHeightField] != 0 ? record[kRecordHeightField] : headerHeight / 2;
    if (width <= 0 || height <= 0) return {};
    return QSize(width, height);
}

}  // namespace

std::vector<IconEntry> ReadIconEntries(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    std::vector<IconEntry> entries;
    if (!IsIconDirectory(data, size)) return entries;
    std::unordered_set<std::uint64_t> named;  // offset and length of the entries so far
    const std::size_t records = RecordsWithin(data, size);
    for (std::size_t i = 0; i < records; ++i) {
        const unsigned char* record = data + kHeaderSize + i * kRecordSize;
        const std::uint32_t offset = LittleEndian32(record + kRecordOffsetField);
        const std::uint32_t length = LittleEndian32(record + kRecordLengthField);
        // Offset and length fill the two halves of one 64-bit key, so records match only when both
        // are equal, and the first one's number is kept.
        if (!named.insert(std::uint64_t{offset} << 32 | length).second) continue;
        IconEntry entry;
        entry.Record = static_cast<int>(i);
        entry.Offset = offset;
        if (offset < size) {
            const std::size_t available = size - offset;
            const unsigned char* image = data + offset;
            // A record naming 500 bytes at offset 100 of a 300-byte file gets 200; one starting
            // past the end keeps a length of 0.
            entry.Length = static_cast<qsizetype>(std::min<std::size_t>(length, available));
            entry.Png = available >= sizeof kPngSignature &&
                        std::memcmp(image, kPngSignature, sizeof kPngSignature) == 0;
            entry.Size =
                entry.Png ? PngSize(image, available) : BitmapSize(record, image, available);
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace htmlpopup
