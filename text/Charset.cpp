/*
 * Converts text one character at a time, with a 32-bit code point as the step between any two
 * encodings. DecodeUtf8 reads strictly and signals bad input with kInvalidCodePoint; the
 * conversion to Windows-1252 goes on past it with a '?' and a note in the caller's `lost`, while
 * Utf8ToUtf16 gives up there. One table serves both directions of the code page, so they cannot
 * drift apart.
 */
#include "Charset.h"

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

bool IsSurrogate(std::uint32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

// The byte for `codePoint`, noting the character in `lost` when there is none.
char ToWindows1252(std::uint32_t codePoint, std::string& lost) {
    const char byte = CodePointToWindows1252(codePoint);
    // A genuine question mark also yields '?', so only the code point tells it from a loss.
    // Invalid values and lone surrogates are noted as U+FFFD because AppendUtf8 checks nothing and
    // would put malformed bytes into `lost`.
    if (byte == '?' && codePoint != '?')
        AppendUtf8(lost, codePoint == kInvalidCodePoint || IsSurrogate(codePoint)
                             ? kReplacementCharacter
                             : codePoint);
    return byte;
}

}  // namespace

char CodePointToWindows1252(std::uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // Code points 0x80 to 0x9F come here too: 0x81 is found at k = 1 and keeps its number, while
    // 0x80 is not in the table and gives '?'.
    for (int k = 0; k < 32; ++k)
        if (kHighControls[k] == codePoint) return static_cast<char>(0x80 + k);
    return '?';
}

std::uint32_t Windows1252ToCodePoint(std::uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

// Needs i < size, since the lead byte is read unchecked. `i` passes the continuation bytes only
// once every check has succeeded, so after a failure the next call resumes right behind the lead:
// E2 41 gives kInvalidCodePoint, then 'A'.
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
        return kInvalidCodePoint;
    }
    if (size - i < static_cast<std::size_t>(extra)) return kInvalidCodePoint;
    for (int k = 0; k < extra; ++k) {
        if (!IsContinuation(bytes[i + k])) return kInvalidCodePoint;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    // `minimum` rejects overlong forms, such as C0 80, which decodes to 0 but needs at least 0x80.
    // Four bytes carry 21 bits, hence the upper limit.
    if (code < minimum || code > 0x10FFFF || IsSurrogate(code)) return kInvalidCodePoint;
    i += extra;
    return code;
}

void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    const auto put = [&out](std::uint32_t byte) { out += static_cast<char>(byte); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, std::uint32_t codePoint) {
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    // The 20 bits left are split in halves: 0x1F600 becomes 0xF600, giving the units D83D and
    // DE00.
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

std::string Utf16ToWindows1252(const std::u16string& units, std::string& lost) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t code = units[i];
        const bool high = code >= 0xD800 && code <= 0xDBFF;
        // A pair is joined and its second unit skipped by the ++i below; a surrogate without its
        // partner goes on alone and ends as '?'.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        text += ToWindows1252(code, lost);
    }
    return text;
}

std::string Utf8ToWindows1252(const std::string& bytes, std::string& lost) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) text += ToWindows1252(DecodeUtf8(data, bytes.size(), i), lost);
    return text;
}

bool Utf8ToUtf16(const std::string& bytes, std::u16string& units) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint32_t code = DecodeUtf8(data, bytes.size(), i);
        // Characters decoded before the fault stay in `units`, which is appended to and never
        // cleared here.
        if (code == kInvalidCodePoint) return false;
        AppendUtf16(units, code);
    }
    return true;
}

}  // namespace htmlpopup
