// The directory at the start of an icon file (ICO, CUR): a 6-byte header
// (reserved, type, count, little-endian) and a 16-byte record for each entry: the
// entry's width and height in its first two bytes (0 for 256 or more: the image
// header tells), the length of its bytes at byte 8 and their offset in the file at
// byte 12.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace htmlpopup::icon_directory {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kRecordSize = 16;
constexpr std::size_t kRecordWidthField = 0;
constexpr std::size_t kRecordHeightField = 1;
constexpr std::size_t kRecordLengthField = 8;
constexpr std::size_t kRecordOffsetField = 12;

inline bool IsIconDirectory(const unsigned char* bytes, std::size_t size) {
    return size >= kHeaderSize && bytes[0] == 0 && bytes[1] == 0 &&
           (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0;
}

// The records the header counts that lie inside the bytes; a count beyond them
// names records that are not there. For bytes that IsIconDirectory accepts.
inline std::size_t RecordsWithin(const unsigned char* bytes, std::size_t size) {
    const std::size_t count = bytes[4] | std::size_t{bytes[5]} << 8;
    return std::min(count, (size - kHeaderSize) / kRecordSize);
}

inline std::uint32_t LittleEndian32(const unsigned char* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

}  // namespace htmlpopup::icon_directory
