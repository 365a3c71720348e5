/*
 * Reads numbers and quoted values out of markup text. Both integer parsers share ReadNumber, which
 * records how far it got, and differ only in what they accept: IntParse takes whatever was read,
 * TryIntParse insists on a complete number. The searches without case rest on PosNoCase, whose
 * positions count from 1, so callers subtract 1 before indexing.
 */
#include "TextHelpers.h"

#include <cstdint>

namespace htmlpopup {

namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// How far a number reads: its magnitude, its sign and whether reading reached the
// end of the text without a stop.
struct NumberRead {
    std::uint32_t Magnitude = 0;
    bool Negative = false;
    bool Complete = false;
    // Tells a real 0 from texts such as "" or "-", which reach their end without giving a number.
    bool HasDigits = false;
};

NumberRead ReadNumber(const std::string& text) {
    NumberRead read;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        read.Negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A negative decimal may go one further, so that -2147483648 can be read; hexadecimal may fill
    // all 32 bits.
    const std::uint64_t limit =
        hex ? 0xFFFFFFFFull : (read.Negative ? 2147483648ull : 2147483647ull);
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const int digit =
            hex ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) break;
        // Worked out in 64 bits so that the product cannot wrap before it is compared with the
        // limit.
        const std::uint64_t next = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        // The digit that overflows is dropped and reading ends there: "2147483648" leaves
        // 214748364 and is not complete.
        if (next > limit) break;
        value = next;
        read.HasDigits = true;
    }
    read.Magnitude = static_cast<std::uint32_t>(value);
    read.Complete = i == n;
    return read;
}

int SignedValue(const NumberRead& read, bool applySign) {
    // Negating as unsigned is defined even for 2147483648, which has no positive int. Hexadecimal
    // values above 0x7FFFFFFF come out negative, "$FFFFFFFF" as -1.
    const std::uint32_t magnitude =
        applySign && read.Negative ? 0u - read.Magnitude : read.Magnitude;
    return static_cast<int>(magnitude);
}

}  // namespace

std::string UpperCase(std::string text) {
    for (char& c : text) c = UpperAscii(c);
    return text;
}

std::string LowerCase(std::string text) {
    for (char& c : text) c = LowerAscii(c);
    return text;
}

int PosNoCase(const std::string& sub, const std::string& text) {
    if (sub.empty() || sub.size() > text.size()) return 0;
    const std::string upperSub = UpperCase(sub);
    // Cannot wrap, since a longer sub has already returned.
    const size_t last = text.size() - sub.size();
    for (size_t start = 0; start <= last; ++start) {
        size_t k = 0;
        while (k < upperSub.size() && UpperAscii(text[start + k]) == upperSub[k]) ++k;
        if (k == upperSub.size()) return static_cast<int>(start) + 1;
    }
    return 0;
}

int PosAndStore(const std::string& sub, const std::string& text, int& position) {
    const size_t found = sub.empty() ? std::string::npos : text.find(sub);
    position = found == std::string::npos ? 0 : static_cast<int>(found) + 1;
    return position;
}

int IntParse(const std::string& text) {
    const NumberRead read = ReadNumber(text);
    // "-12" gives -12, but "-12px" gives 12, because reading stopped at the "p".
    return SignedValue(read, read.Complete);
}

bool TryIntParse(const std::string& text, int& value) {
    const NumberRead read = ReadNumber(text);
    if (!read.Complete || !read.HasDigits) return false;
    value = SignedValue(read, true);
    return true;
}

bool ReplaceFirstNoCase(const std::string& pattern, const std::string& replacement,
                        std::string& text) {
    const int position = PosNoCase(pattern, text);
    if (position == 0) return false;
    text.replace(static_cast<size_t>(position) - 1, pattern.size(), replacement);
    return true;
}

std::string QuotedValue(const std::string& text, size_t from) {
    if (from >= text.size()) return {};
    const size_t open = text.find('"', from);
    if (open == std::string::npos) return {};
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) return {};
    return text.substr(open + 1, close - open - 1);
}

bool FindAttribute(const std::string& text, const std::string& name, std::string& value) {
    const int position = PosNoCase(name, text);
    if (position == 0) return false;
    // Finding the name is enough for true. With fewer than two quotes behind it the value becomes
    // empty, so a caller that needs one has to test for that as well.
    value = QuotedValue(text, static_cast<size_t>(position) - 1 + name.size());
    return true;
}

}  // namespace htmlpopup
