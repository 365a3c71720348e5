// The tokens of the text stored form: names (dotted, as "Picture.Data"), integers,
// other numbers (1.5, 2E-3, with a suffix s, c, d or f for the single, currency,
// date and double kinds), strings (quoted runs and #nnn character numbers written
// side by side, joined) and single punctuation characters. The parser reads one
// token ahead; hexadecimal data between braces is read raw. Every failure is an
// Exception that names the line.
//
// A text that starts with the UTF-8 byte-order mark is UTF-8: the characters
// inside its quotes are decoded. Otherwise its bytes are Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "StoredValue.h"

namespace htmlpopup {

struct StoredFormToken {
    enum class Kind { EndOfText, Symbol, Integer, Number, String, Char };

    Kind TokenKind = Kind::EndOfText;
    // The name, the number as written, the string's Windows-1252 bytes (while it
    // needs no wide string), or the one character.
    std::string Text;
    std::int64_t Integer = 0;
    StoredValue Number;  // a number of one of the kinds Extended to Date
    // A string's characters as UTF-16, and whether they need a wide string: a
    // character number above 255, or a character of a UTF-8 text that
    // Windows-1252 lacks.
    std::u16string Wide;
    bool NeedsWide = false;
    int Line = 1;

    bool IsChar(char c) const { return TokenKind == Kind::Char && Text[0] == c; }
    // True for a name equal to `keyword` in any letter case.
    bool IsKeyword(const char* keyword) const;
    // The token as an error message shows it: 'name', 42, a string, '=', end of text.
    std::string Describe() const;
};

class StoredFormTextLexer {
public:
    explicit StoredFormTextLexer(std::string_view text);

    const StoredFormToken& Current() const { return current_; }
    void Next();

    // With '{' as the current token: reads hexadecimal digit pairs (white space
    // between them allowed) up to '}', then moves to the token after it.
    std::vector<std::uint8_t> ReadHexUntilBrace();

    // Throws "Stored form: line N: message" for the current token's line.
    [[noreturn]] void Fail(const std::string& message) const;

private:
    [[noreturn]] void FailHere(const std::string& message) const;
    int Peek(std::size_t ahead = 0) const;
    void SkipWhiteSpace();
    void ReadSymbol();
    void SkipByteOrderMark();
    void ReadNumber();
    std::string ReadDigits(int base);
    void ReadInteger(bool negative, const std::string& digits, int base);
    void ReadDecimal(bool negative, const std::string& digits, std::size_t fractionDigits,
                     std::int64_t exponent, StoredValue::Kind kind);
    std::int64_t ReadExponent();
    void ReadString();
    void ReadQuotedRun();
    void ReadCharacterNumber();
    void AddTextCharacter(std::uint32_t codePoint);

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool utf8_ = false;
    StoredFormToken current_;
};

}  // namespace htmlpopup
