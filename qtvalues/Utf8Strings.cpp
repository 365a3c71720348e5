/*
 * Decodes UTF-8 one code point at a time into UTF-16 and, on request, records for each unit the
 * byte where its character began. DecodeText chooses between this and the Windows-1252 conversion.
 */
#include "Utf8Strings.h"

#include "Windows1252Strings.h"

namespace htmlpopup {

QString Utf8ToUnicode(std::string_view text, std::vector<size_t>* byteOffsets) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    if (byteOffsets != nullptr) {
        byteOffsets->clear();
        byteOffsets->reserve(text.size() + 1);
    }
    size_t length = 1;
    for (size_t at = 0; at < text.size(); at += length) {
        const char32_t codePoint = DecodeUtf8At(text, at, length);
        const qsizetype before = result.size();
        if (codePoint < 0x10000) {
            result.append(QChar(static_cast<char16_t>(codePoint)));
        } else {
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into
            // 0xD83D and 0xDE00.
            const char32_t high = codePoint - 0x10000;
            result.append(QChar(static_cast<char16_t>(0xD800 + (high >> 10))));
            result.append(QChar(static_cast<char16_t>(0xDC00 + (high & 0x3FF))));
        }
        // Both halves of a pair get the same offset: "a", a four-byte character and "b" give 0, 1,
        // 1, 5, then 6 for the end.
        if (byteOffsets != nullptr)
            for (qsizetype unit = before; unit < result.size(); ++unit) byteOffsets->push_back(at);
    }
    if (byteOffsets != nullptr) byteOffsets->push_back(text.size());
    return result;
}

QString DecodeText(const std::string& text, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? Utf8ToUnicode(text) : Windows1252ToUnicode(text);
}

}  // namespace htmlpopup
