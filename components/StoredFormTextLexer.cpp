/*
 * Cuts the text form into tokens, one at a time, for a parser that looks only at the current one.
 * The constructor reads the first token; after that each Next() skips white space, clears the
 * current token, notes its line and picks a reader by the first character. Binary data is the
 * exception: its digits are read straight from the text by ReadHexUntilBrace, which then fetches
 * the following token. pos_ and line_ move only forward, and input that fits no token raises an
 * exception carrying the line number.
 */
#include "StoredFormTextLexer.h"

#include <cctype>
#include <limits>

#include "StoredFormCharset.h"
#include "StoredFormError.h"

namespace htmlpopup {

namespace {

bool IsNameStart(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(int c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A character as an error message shows it: printable ASCII quoted, else #nnn.
std::string DescribeChar(int c) {
    if (c >= 0x21 && c <= 0x7E) return std::string("'") + static_cast<char>(c) + "'";
    return "#" + std::to_string(c);
}

}  // namespace

bool StoredFormToken::IsKeyword(const char* keyword) const {
    if (TokenKind != Kind::Symbol) return false;
    std::size_t i = 0;
    for (; keyword[i] != '\0'; ++i)
        if (i >= Text.size() || AsciiLower(Text[i]) != AsciiLower(keyword[i])) return false;
    // All of the keyword has matched by now; equal length rules out a longer name such as 'ending'
    // for 'end'.
    return i == Text.size();
}

std::string StoredFormToken::Describe() const {
    switch (TokenKind) {
        case Kind::EndOfText:
            return "end of text";
        case Kind::Symbol:
            return "'" + Text + "'";
        case Kind::Integer:
            return "number " + std::to_string(Integer);
        case Kind::String:
            return "a string";
        case Kind::Char:
            return DescribeChar(static_cast<unsigned char>(Text[0]));
    }
    return {};
}

StoredFormTextLexer::StoredFormTextLexer(const std::string& text) : text_(text) {
    Next();
}

void StoredFormTextLexer::Fail(const std::string& message) const {
    ThrowStoredFormError("line " + std::to_string(current_.Line) + ": " + message);
}

// Reports the line of the reading position rather than of the current token's start; the two
// differ inside binary data, which may run over several lines.
void StoredFormTextLexer::FailHere(const std::string& message) const {
    ThrowStoredFormError("line " + std::to_string(line_) + ": " + message);
}

int StoredFormTextLexer::Peek(std::size_t ahead) const {
    // The cast keeps the byte 0xFF at 255, distinct from the -1 that marks the end of the text.
    return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : -1;
}

void StoredFormTextLexer::SkipWhiteSpace() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = Peek()) {
        if (c == '\n') ++line_;
        ++pos_;
    }
}

void StoredFormTextLexer::Next() {
    SkipWhiteSpace();
    current_ = StoredFormToken();
    current_.Line = line_;
    const int c = Peek();
    if (c < 0) return;  // end of text
    if (IsNameStart(c)) return ReadSymbol();
    // A '-' only counts with a digit or '$' behind it; alone it is an unexpected character.
    if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$')))
        return ReadNumber();
    if (c == '\'' || c == '#') return ReadString();
    static const std::string punctuation = "=:()[]<>{}+,";
    if (punctuation.find(static_cast<char>(c)) == std::string::npos)
        FailHere("unexpected character " + DescribeChar(c));
    current_.TokenKind = StoredFormToken::Kind::Char;
    current_.Text = std::string(1, static_cast<char>(c));
    ++pos_;
}

// A name, dotted parts included: "Picture.Data".
void StoredFormTextLexer::ReadSymbol() {
    const std::size_t start = pos_;
    for (;;) {
        while (IsNameChar(Peek())) ++pos_;
        // A dot is taken only when a name start follows; otherwise it stays behind, and the
        // following Next() rejects it.
        if (Peek() != '.' || !IsNameStart(Peek(1))) break;
        ++pos_;
    }
    current_.TokenKind = StoredFormToken::Kind::Symbol;
    current_.Text = text_.substr(start, pos_ - start);
}

// A decimal or $hexadecimal integer with an optional minus sign, within 64 bits.
void StoredFormTextLexer::ReadNumber() {
    const bool negative = Peek() == '-';
    if (negative) ++pos_;
    const bool hex = Peek() == '$';
    if (hex) ++pos_;
    const int base = hex ? 16 : 10;
    // Accumulate the magnitude; the most negative number has one more than the most
    // positive.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    int digits = 0;
    for (int d = HexDigitValue(Peek()); d >= 0 && d < base; d = HexDigitValue(Peek())) {
        // Tested before multiplying, so the sum cannot wrap. In base 10, 922337203685477580 may
        // still take a 7, or an 8 after a minus sign; a 9 fails either way.
        if (magnitude > (limit - d) / base) FailHere("number out of range");
        magnitude = magnitude * base + d;
        ++digits, ++pos_;
    }
    if (digits == 0) FailHere("malformed number");
    const int after = Peek();
    if (!hex && (after == '.' || after == 'e' || after == 'E'))
        FailHere("floating-point values are not supported");
    if (IsNameChar(after) || after == '.') FailHere("malformed number");
    current_.TokenKind = StoredFormToken::Kind::Integer;
    // Negating as unsigned also works for a magnitude of 2^63, which has no positive counterpart
    // in a signed 64-bit integer.
    current_.Integer =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// Quoted runs and #nnn numbers written side by side make one string.
void StoredFormTextLexer::ReadString() {
    current_.TokenKind = StoredFormToken::Kind::String;
    // No white space is skipped between parts, so 'a'#10'b' is one string of three characters,
    // while 'a' 'b' gives two tokens.
    for (int c = Peek(); c == '\'' || c == '#'; c = Peek()) {
        if (c == '\'')
            ReadQuotedRun();
        else
            ReadCharacterNumber();
    }
}

// 'text' with '' for a quote; a run ends on its line.
void StoredFormTextLexer::ReadQuotedRun() {
    ++pos_;
    for (;;) {
        const int c = Peek();
        if (c < 0 || c == '\r' || c == '\n') FailHere("unterminated string");
        ++pos_;
        if (c == '\'') {
            if (Peek() != '\'') return;
            ++pos_;
        } else if (c < 0x20 && c != '\t') {
            FailHere("control character " + DescribeChar(c) + " in a string");
        }
        current_.Text += static_cast<char>(c);
    }
}

// #nnn or #$hh: up to 255 the Windows-1252 byte itself, beyond that a Unicode
// character, turned into its Windows-1252 byte where the code page has one.
void StoredFormTextLexer::ReadCharacterNumber() {
    ++pos_;
    const bool hex = Peek() == '$';
    if (hex) ++pos_;
    const int base = hex ? 16 : 10;
    std::uint32_t code = 0;
    int digits = 0;
    for (int d = HexDigitValue(Peek()); d >= 0 && d < base; d = HexDigitValue(Peek())) {
        code = code * base + d;
        // Checking after each digit keeps code far below the 32-bit limit, however many digits
        // follow.
        if (code > 0x10FFFF) FailHere("character number out of range");
        ++digits, ++pos_;
    }
    if (digits == 0) FailHere("expected a character number after '#'");
    // #128 and #8364 both give the byte 0x80: the first directly, the second as the Unicode number
    // of the euro sign, through the code page table.
    current_.Text += code <= 0xFF ? static_cast<char>(code) : CodePointToWindows1252(code);
}

std::vector<std::uint8_t> StoredFormTextLexer::ReadHexUntilBrace() {
    std::vector<std::uint8_t> bytes;
    for (;;) {
        SkipWhiteSpace();
        const int c = Peek();
        if (c == '}') break;
        if (c < 0) FailHere("unexpected end of text in binary data, expected '}'");
        const int next = Peek(1);
        // White space may stand between pairs but not inside one: '0A FF' gives 10 and 255, while
        // '0 A' fails as an odd number of digits.
        const int high = HexDigitValue(c);
        const int low = HexDigitValue(next);
        if (high < 0) FailHere("unexpected character " + DescribeChar(c) + " in binary data");
        if (low < 0 && (next < 0 || next == '}' || std::isspace(next)))
            FailHere("odd number of hexadecimal digits in binary data");
        if (low < 0) FailHere("unexpected character " + DescribeChar(next) + " in binary data");
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        pos_ += 2;
    }
    // Steps over '}' and loads the token after it, as the parser expects from any completed value.
    ++pos_;
    Next();
    return bytes;
}

}  // namespace htmlpopup
