/*
 * Builds JSON fragments as plain strings for a caller to join; text is converted to UTF-8 before
 * it is escaped, so the escaping loop deals with one encoding only.
 */
#include "JsonText.h"

#include <cstdio>

#include "Windows1252Strings.h"

namespace htmlpopup {

std::string JsonString(const std::string& text, TextEncoding encoding) {
    const std::string utf8 =
        encoding == TextEncoding::Utf8 ? ValidUtf8(text) : Windows1252ToUtf8(text);
    std::string json = "\"";
    for (char c : utf8) {
        // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and pass
        // the test for control characters. The unsigned copy keeps such bytes out of the escape
        // branch, while 0x01 becomes a four-digit escape ending in 0001.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    json += escaped;
                } else {
                    json += c;
                }
        }
    }
    return json + "\"";
}

std::string JsonRect(const TRect& rect) {
    return "[" + std::to_string(rect.Left) + "," + std::to_string(rect.Top) + "," +
           std::to_string(rect.Right) + "," + std::to_string(rect.Bottom) + "]";
}

std::string JsonPoint(int x, int y) {
    return "[" + std::to_string(x) + "," + std::to_string(y) + "]";
}

std::string JsonColor(TColor color) {
    return color == clNone ? std::string("null") : std::to_string(color);
}

}  // namespace htmlpopup
