/*
 * Puts character boundaries on top of DecodeUtf8, so that measuring, counting and repairing text
 * all agree on where a character ends. Each walk advances by the length DecodeUtf8At reports,
 * which is at least 1, so it always finishes. Windows-1252 text skips decoding altogether.
 */
#include "TextEncoding.h"

#include <cstdint>

#include "Charset.h"

namespace htmlpopup {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

char32_t DecodeUtf8At(std::string_view text, size_t at, size_t& length) {
    size_t next = at;
    const std::uint32_t codePoint =
        DecodeUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), next);
    // DecodeUtf8 consumes just one byte on failure, which makes this 1 for an invalid byte.
    length = next - at;
    return codePoint == kInvalidCodePoint ? kReplacementCharacter : codePoint;
}

size_t CharacterLength(std::string_view text, size_t at, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252) return 1;
    size_t length = 1;
    DecodeUtf8At(text, at, length);
    return length;
}

size_t LastCharacterStart(std::string_view text, TextEncoding encoding) {
    const size_t end = text.size();
    if (encoding == TextEncoding::Utf8) {
        // A sequence is at most four bytes: its lead is at most three bytes back.
        for (size_t back = 2; back <= 4 && back <= end; ++back) {
            const auto byte = static_cast<unsigned char>(text[end - back + 1]);
            if (!IsContinuation(byte)) break;
            // The sequence must end exactly at the end of the text. For E2 82 AC, back = 2 finds
            // length 1 at 82, then back = 3 finds length 3 and matches.
            if (CharacterLength(text, end - back, encoding) == back) return end - back;
        }
    }
    return end - 1;
}

size_t CountCharacters(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252) return text.size();
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        // ASCII, most of any text, needs no decoding.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else {
            at += CharacterLength(text, at, encoding);
        }
    }
    return count;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t length = 1;
    for (size_t at = 0; at < text.size(); at += length) {
        const char32_t codePoint = DecodeUtf8At(text, at, length);
        // A U+FFFD already in the text takes three bytes, so length 1 singles out an invalid byte.
        if (codePoint == kReplacementCharacter && length == 1) {
            AppendUtf8(out, codePoint);
        } else {
            out.append(text, at, length);
        }
    }
    return out;
}

}  // namespace htmlpopup
