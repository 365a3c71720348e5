// The tokens of the text stored form: names (dotted, as "Picture.Data"), integers,
// strings (quoted runs and #nnn character numbers written side by side, already
// joined into Windows-1252 bytes) and single punctuation characters. The parser
// reads one token ahead; hexadecimal data between braces is read raw. Every
// failure is an Exception that names the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace htmlpopup {

struct StoredFormToken {
    enum class Kind { EndOfText, Symbol, Integer, String, Char };

    Kind TokenKind = Kind::EndOfText;
    std::string Text;  // the name, the string's bytes, or the one character
    std::int64_t Integer = 0;
    int Line = 1;

    bool IsChar(char c) const { return TokenKind == Kind::Char && Text[0] == c; }
    // True for a name equal to `keyword` in any letter case.
    bool IsKeyword(const char* keyword) const;
    // The token as an error message shows it: 'name', 42, a string, '=', end of text.
    std::string Describe() const;
};

class StoredFormTextLexer {
public:
    explicit StoredFormTextLexer(const std::string& text);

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
    void ReadNumber();
    void ReadString();
    void ReadQuotedRun();
    void ReadCharacterNumber();

    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    StoredFormToken current_;
};

}  // namespace htmlpopup
