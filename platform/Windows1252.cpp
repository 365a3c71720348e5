/*
 * Converts text between Windows-1252 bytes and Unicode, one character per byte. Bytes 0x80 to 0x9F
 * go through a table, and the others have the same value in both. The way back searches that
 * table, and the symbol variant differs from the plain one in a single byte.
 */
#include "Windows1252.h"

#include <array>

namespace htmlpopup {

namespace {

// 0x80 to 0x9F; the undefined positions keep their C1 control.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr unsigned char kSymbolBullet = 0xB7;

}  // namespace

QChar Windows1252Char(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHighControls[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString Windows1252ToUnicode(const std::string& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    // The cast matters where char is signed: byte 0x92 would otherwise be negative before it is
    // widened.
    for (char c : text) result.append(Windows1252Char(static_cast<unsigned char>(c)));
    return result;
}

std::string Windows1252ToUtf8(const std::string& text) {
    return Windows1252ToUnicode(text).toStdString();
}

std::string UnicodeToWindows1252(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            result.push_back(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        for (size_t i = 0; i < kHighControls.size(); ++i) {
            // U+2019 is at index 18, so it becomes 0x80 + 18 = 0x92.
            if (kHighControls[i] == u) byte = static_cast<char>(0x80 + i);
        }
        result.push_back(byte);
    }
    return result;
}

QChar SymbolFontChar(unsigned char byte) {
    // Plain Windows-1252 would give U+00B7 here, the small middle dot.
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
