/*
 * Converts text byte by byte between Windows-1252 and Unicode through the Charset code point
 * functions, with a variant for the "Symbol" font that differs in one byte.
 */
#include "Windows1252Strings.h"

#include "Charset.h"

namespace htmlpopup {

namespace {

constexpr unsigned char kSymbolBullet = 0xB7;

}  // namespace

QChar Windows1252Char(unsigned char byte) {
    return QChar(static_cast<char16_t>(Windows1252ToCodePoint(byte)));
}

QString Windows1252ToUnicode(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) result.append(Windows1252Char(static_cast<unsigned char>(c)));
    return result;
}

std::string Windows1252ToUtf8(const std::string& text) {
    return Windows1252ToUnicode(text).toStdString();
}

std::string UnicodeToWindows1252(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    // Each UTF-16 unit yields one byte, so a character above U+FFFF, being a surrogate pair, takes
    // two bytes in the result.
    for (QChar ch : text) result.push_back(CodePointToWindows1252(ch.unicode()));
    return result;
}

QChar SymbolFontChar(unsigned char byte) {
    // Must come before the general conversion, which would turn 0xB7 into the middle dot, U+00B7.
    if (byte == kSymbolBullet) return QChar(0x2022);
    return Windows1252Char(byte);
}

QString SymbolFontToUnicode(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) result.append(SymbolFontChar(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace htmlpopup
