/*
 * Decodes, encodes and walks text one character at a time. DecodeUtf8At alone judges whether a
 * UTF-8 sequence is valid, and the functions that measure, count or step back over characters go
 * by the length it reports, so they agree on broken input too: a byte that starts no valid
 * sequence is a character of its own. Windows-1252 text skips decoding, as each byte is one
 * character.
 */
#include "TextEncoding.h"

namespace htmlpopup {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool IsCharacter(char32_t codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

}  // namespace

char32_t DecodeUtf8At(std::string_view text, size_t at, size_t& length) {
    // Set before the early returns, so a failure reports one byte and a caller's loop still moves
    // on. The index must lie inside the text, as the lead byte is read unchecked.
    length = 1;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return lead;
    size_t count = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;  // below this the sequence is overlong
    // C0 and C1 could only begin overlong forms and F5 upwards only values past 0x10FFFF, so none
    // of them counts as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    if (text.size() - at < count) return kReplacementCharacter;
    for (size_t k = 1; k < count; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(byte)) return kReplacementCharacter;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 0xC0 | 0x29 =
        // 0xE9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // E0 80 80 has the right shape but decodes to 0, below 0x800, and is refused here.
    if (codePoint < smallest || !IsCharacter(codePoint)) return kReplacementCharacter;
    length = count;
    return codePoint;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (!IsCharacter(codePoint)) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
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
            // The sequence must end exactly at the end of the text. In C3 A9 A9 the one at C3 is
            // two bytes long, not three, so the last A9 stands alone.
            if (CharacterLength(text, end - back, encoding) == back) return end - back;
        }
    }
    // Needs a text that is not empty.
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
        // The length tells a failed byte from a replacement character already in the text, which
        // decodes as three bytes and is copied unchanged.
        if (codePoint == kReplacementCharacter && length == 1) {
            AppendUtf8(out, codePoint);
        } else {
            out.append(text, at, length);
        }
    }
    return out;
}

}  // namespace htmlpopup
