#include "StoredFormCharset.h"

namespace htmlpopup {

namespace {

// Unicode of the bytes 0x80..0x9F of Windows-1252; the five bytes the code page
// leaves undefined map to the control characters of the same number, as the
// system's conversion maps them.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one UTF-8 sequence at `bytes[i]`, advancing `i`; gives 0xFFFFFFFF for a
// malformed or overlong sequence, after consuming its first byte only.
std::uint32_t DecodeUtf8(const std::uint8_t* bytes, std::size_t size, std::size_t& i) {
    const std::uint8_t lead = bytes[i++];
    if (lead < 0x80) return lead;
    int extra = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0xFFFFFFFF;
    }
    if (size - i < static_cast<std::size_t>(extra)) return 0xFFFFFFFF;
    for (int k = 0; k < extra; ++k) {
        if (!IsContinuation(bytes[i + k])) return 0xFFFFFFFF;
        code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFFFFFF;
    i += extra;
    return code;
}

}  // namespace

char CodePointToWindows1252(std::uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int k = 0; k < 32; ++k)
        if (kHighControls[k] == codePoint) return static_cast<char>(0x80 + k);
    return '?';
}

std::string Utf16LeToWindows1252(const std::uint8_t* bytes, std::size_t units) {
    std::string text;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units) {
            const std::uint32_t next = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            // A surrogate pair is one character beyond the code page: one '?'.
            if (next >= 0xDC00 && next <= 0xDFFF) ++i;
        }
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        text += surrogate ? '?' : CodePointToWindows1252(unit);
    }
    return text;
}

std::string Utf8ToWindows1252(const std::uint8_t* bytes, std::size_t size) {
    std::string text;
    text.reserve(size);
    std::size_t i = 0;
    while (i < size) text += CodePointToWindows1252(DecodeUtf8(bytes, size, i));
    return text;
}

}  // namespace htmlpopup
