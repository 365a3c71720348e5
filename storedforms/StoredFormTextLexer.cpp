/*
 * Cuts the text of a form into tokens, one at a time as the parser asks. Next() skips white space,
 * resets current_ and picks a reader by the first character; that reader fills current_ and leaves
 * pos_ just past the token. Besides the position, the lexer keeps a line count for messages and a
 * UTF-8 flag that matters only inside quotes. Peek gives -1 past the end, which is neither a digit
 * nor a name character, so scanning loops stop there by themselves. Binary data bypasses the
 * tokens: ReadHexUntilBrace takes it straight from the text.
 */
#include "StoredFormTextLexer.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "Charset.h"
#include "StoredFloat.h"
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

// Gives -1 for anything else, Peek's -1 at the end of text included, so loops over digits stop on
// it.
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
    // Both lengths must match: for the keyword "end", the name "en" fails inside the loop and
    // "ending" at the length check after it.
    for (; keyword[i] != '\0'; ++i)
        if (i >= Text.size() || AsciiLower(Text[i]) != AsciiLower(keyword[i])) return false;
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
        case Kind::Number:
            return "number " + Text;
        case Kind::String:
            return "a string";
        case Kind::Char:
            return DescribeChar(static_cast<unsigned char>(Text[0]));
    }
    return {};
}

StoredFormTextLexer::StoredFormTextLexer(std::string_view text) : text_(text) {
    // Must come before the first Next(), which would reject the mark as an unexpected character.
    SkipByteOrderMark();
    Next();
}

void StoredFormTextLexer::SkipByteOrderMark() {
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        pos_ = 3;
        utf8_ = true;
        return;
    }
    const bool littleEndian = Peek() == 0xFF && Peek(1) == 0xFE;
    if (littleEndian || (Peek() == 0xFE && Peek(1) == 0xFF))
        FailHere(std::string("UTF-16 text (byte-order mark ") + (littleEndian ? "FF FE" : "FE FF") +
                 ") is not supported: save the form as UTF-8 or Windows-1252 text");
}

void StoredFormTextLexer::Fail(const std::string& message) const {
    // Names the line where the current token starts, for failures found by the parser. FailHere
    // names the line that scanning has reached, which is a later one inside binary data running
    // over several lines.
    ThrowStoredFormError("line " + std::to_string(current_.Line) + ": " + message);
}

void StoredFormTextLexer::FailHere(const std::string& message) const {
    ThrowStoredFormError("line " + std::to_string(line_) + ": " + message);
}

int StoredFormTextLexer::Peek(std::size_t ahead) const {
    // The cast keeps byte 0xFF apart from the -1 that means end of text, where char is signed.
    return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : -1;
}

void StoredFormTextLexer::SkipWhiteSpace() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = Peek()) {
        // Only LF counts, so CR LF is one line end.
        if (c == '\n') ++line_;
        ++pos_;
    }
}

void StoredFormTextLexer::Next() {
    SkipWhiteSpace();
    // A fresh token has the kind EndOfText, so the early return below needs to set nothing, and
    // calling again at the end gives the same token. The reset also empties Text and Wide, to
    // which the string readers append.
    current_ = StoredFormToken();
    current_.Line = line_;
    const int c = Peek();
    if (c < 0) return;  // end of text
    if (IsNameStart(c)) return ReadSymbol();
    // A '-' starts a number only directly before a digit or '$'; alone it is an unexpected
    // character.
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
        // A dot belongs to the name only when another part follows. In "Picture." it stays behind,
        // and the next call of Next() rejects it.
        if (Peek() != '.' || !IsNameStart(Peek(1))) break;
        ++pos_;
    }
    current_.TokenKind = StoredFormToken::Kind::Symbol;
    current_.Text = std::string(text_.substr(start, pos_ - start));
}

// An integer, decimal or hexadecimal after '$', or another number: decimal digits
// with a fraction, an exponent or a kind suffix, which make an extended number
// when there is no suffix. Either with an optional minus sign first.
void StoredFormTextLexer::ReadNumber() {
    const std::size_t start = pos_;
    const bool negative = Peek() == '-';
    if (negative) ++pos_;
    if (Peek() == '$') {
        ++pos_;
        const std::string digits = ReadDigits(16);
        // After '$' the letters c, d and f were taken as digits, so a hexadecimal number has no
        // kind suffix.
        if (IsNameChar(Peek()) || Peek() == '.') FailHere("malformed number");
        return ReadInteger(negative, digits, 16);
    }
    std::string digits = ReadDigits(10);
    std::size_t fractionDigits = 0;
    // Stays empty for plain digits, which are then read as an integer.
    std::optional<StoredValue::Kind> kind;
    if (Peek() == '.' && IsDigit(Peek(1))) {
        ++pos_;
        const std::string fraction = ReadDigits(10);
        digits += fraction;
        fractionDigits = fraction.size();
        kind = StoredValue::Kind::Extended;
    }
    std::int64_t exponent = 0;
    const bool signedExponent = Peek(1) == '+' || Peek(1) == '-';
    // The digit is looked for before anything is consumed: at Peek(2) in "E-3", at Peek(1) in
    // "E3".
    if ((Peek() == 'e' || Peek() == 'E') && IsDigit(Peek(signedExponent ? 2 : 1))) {
        ++pos_;
        exponent = ReadExponent();
        kind = StoredValue::Kind::Extended;
    }
    // A suffix overrides Extended, so 1.5s is a single, and it makes 2f a double instead of an
    // integer.
    if (const auto suffixKind = StoredNumberKindOfSuffix(static_cast<char>(Peek()))) {
        kind = suffixKind;
        ++pos_;
    }
    if (IsNameChar(Peek()) || Peek() == '.') FailHere("malformed number");
    if (!kind) return ReadInteger(negative, digits, 10);
    // Set before ReadDecimal, whose range failure quotes it.
    current_.Text = std::string(text_.substr(start, pos_ - start));
    ReadDecimal(negative, digits, fractionDigits, exponent, *kind);
}

std::string StoredFormTextLexer::ReadDigits(int base) {
    const std::size_t start = pos_;
    // The test against base also keeps the suffixes c, d and f out of decimal digits.
    for (int d = HexDigitValue(Peek()); d >= 0 && d < base; d = HexDigitValue(Peek())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
}

// Within 64 bits; the most negative number has one more than the most positive.
void StoredFormTextLexer::ReadInteger(bool negative, const std::string& digits, int base) {
    if (digits.empty()) FailHere("malformed number");
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        // Tests the step before taking it, so that nothing wraps. At the last digit of
        // 9223372036854775808, magnitude is 922337203685477580 and (limit - 8) / 10 is one less,
        // so it fails; with a minus sign limit is one higher, the quotient equals magnitude, and
        // it passes.
        if (magnitude > (limit - d) / base) FailHere("number out of range");
        magnitude = magnitude * base + d;
    }
    current_.TokenKind = StoredFormToken::Kind::Integer;
    // Negated while unsigned, because the magnitude of the most negative number does not fit a
    // positive int64.
    current_.Integer =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// The exponent after 'e', its sign included. Beyond a billion every number is out
// of range or zero alike, so larger ones count as a billion.
std::int64_t StoredFormTextLexer::ReadExponent() {
    constexpr std::int64_t kLargest = 1000000000;
    const bool negative = Peek() == '-';
    if (Peek() == '+' || Peek() == '-') ++pos_;
    std::int64_t exponent = 0;
    // Capping at each digit keeps the product within 64 bits however many digits follow.
    for (; IsDigit(Peek()); ++pos_) exponent = std::min(kLargest, exponent * 10 + (Peek() - '0'));
    return negative ? -exponent : exponent;
}

// `digits` × 10^(exponent - fractionDigits) as a number of `kind`.
void StoredFormTextLexer::ReadDecimal(bool negative, const std::string& digits,
                                      std::size_t fractionDigits, std::int64_t exponent,
                                      StoredValue::Kind kind) {
    constexpr std::size_t kMaxSignificantDigits = 1000;
    constexpr std::int64_t kMaxPower = 100000000;
    DecimalNumber number;
    number.Negative = negative;
    // Outer zeros do not count as significant; trailing ones move into the power. 120.50 arrives
    // as 12050 with 2 fraction digits and becomes 1205 with the power 0 - 2 + 1 = -1. When all
    // digits are zeros, only the sign is set.
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) {
        const std::size_t last = digits.find_last_not_of('0');
        if (last + 1 - first > kMaxSignificantDigits)
            FailHere("number with more than " + std::to_string(kMaxSignificantDigits) +
                     " significant digits");
        number.Digits = digits.substr(first, last + 1 - first);
        const std::int64_t power = exponent - static_cast<std::int64_t>(fractionDigits) +
                                   static_cast<std::int64_t>(digits.size() - 1 - last);
        // Clamped so that the sum of a large exponent and a long run of digits fits an int.
        number.Exponent = static_cast<int>(std::max(-kMaxPower, std::min(kMaxPower, power)));
    }
    std::optional<StoredValue> value = StoredNumberFromDecimal(kind, number);
    if (!value)
        FailHere("number " + current_.Text + " is out of the " + StoredNumberKindName(kind) +
                 " range");
    current_.TokenKind = StoredFormToken::Kind::Number;
    current_.Number = std::move(*value);
}

// Quoted runs and #nnn numbers written side by side make one string.
void StoredFormTextLexer::ReadString() {
    current_.TokenKind = StoredFormToken::Kind::String;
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
        if (c == '\'') {
            ++pos_;
            // For a doubled quote the loop goes on with c still a quote: the second one is stepped
            // over and added below, so 'it''s' gives it's.
            if (Peek() != '\'') return;
        } else if (c < 0x20 && c != '\t') {
            FailHere("control character " + DescribeChar(c) + " in a string");
        } else if (utf8_ && c >= 0x80) {
            const std::uint32_t code =
                DecodeUtf8(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size(), pos_);
            if (code == kInvalidCodePoint) FailHere("malformed UTF-8 in a string");
            AddTextCharacter(code);
            // DecodeUtf8 is relied on to move pos_ past the sequence, so the one-byte step below
            // must not run.
            continue;
        }
        ++pos_;
        AddTextCharacter(Windows1252ToCodePoint(static_cast<std::uint8_t>(c)));
    }
}

void StoredFormTextLexer::AddTextCharacter(std::uint32_t codePoint) {
    AppendUtf16(current_.Wide, codePoint);
    const char byte = CodePointToWindows1252(codePoint);
    // A '?' that did not come from a '?' marks a character that Windows-1252 lacks. Text then
    // misses it, so Text is complete only while NeedsWide is false.
    if (byte == '?' && codePoint != '?')
        current_.NeedsWide = true;
    else
        current_.Text += byte;
}

// #nnn or #$hh: up to 255 the Windows-1252 byte itself (and, in a wide string, the
// character of that number), beyond that a character that needs a wide string.
void StoredFormTextLexer::ReadCharacterNumber() {
    ++pos_;
    const bool hex = Peek() == '$';
    if (hex) ++pos_;
    const int base = hex ? 16 : 10;
    std::uint32_t code = 0;
    int digits = 0;
    for (int d = HexDigitValue(Peek()); d >= 0 && d < base; d = HexDigitValue(Peek())) {
        code = code * base + d;
        // Checked at each digit, so code stays small enough that the next multiplication cannot
        // overflow.
        if (code > 0x10FFFF) FailHere("character number out of range");
        ++digits, ++pos_;
    }
    if (digits == 0) FailHere("expected a character number after '#'");
    AppendUtf16(current_.Wide, code);
    // The number is not mapped between character sets: #128 gives byte 0x80 and U+0080, while a
    // quoted byte 0x80 in Windows-1252 text puts the euro sign in Wide.
    if (code <= 0xFF)
        current_.Text += static_cast<char>(code);
    else
        current_.NeedsWide = true;
}

std::vector<std::uint8_t> StoredFormTextLexer::ReadHexUntilBrace() {
    std::vector<std::uint8_t> bytes;
    for (;;) {
        // White space may stand before a pair but not inside one: "0A 0B" gives two bytes, "0 A"
        // fails as an odd number of digits.
        SkipWhiteSpace();
        const int c = Peek();
        if (c == '}') break;
        if (c < 0) FailHere("unexpected end of text in binary data, expected '}'");
        const int next = Peek(1);
        const int high = HexDigitValue(c);
        const int low = HexDigitValue(next);
        if (high < 0) FailHere("unexpected character " + DescribeChar(c) + " in binary data");
        if (low < 0 && (next < 0 || next == '}' || std::isspace(next)))
            FailHere("odd number of hexadecimal digits in binary data");
        if (low < 0) FailHere("unexpected character " + DescribeChar(next) + " in binary data");
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        pos_ += 2;
    }
    ++pos_;
    // Until here '{' has stayed the current token; this moves on to the one after '}'.
    Next();
    return bytes;
}

}  // namespace htmlpopup
