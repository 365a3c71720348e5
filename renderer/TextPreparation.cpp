#include "TextPreparation.h"

#include <cstring>

#include "Charset.h"

namespace htmlpopup {

namespace {

struct Reference {
    const char* Name;      // lower case
    const char* Text;      // what it becomes in Windows-1252
    const char* Utf8Text;  // and in UTF-8
};

constexpr Reference kEntryReferences[] = {
    {"&amp;", "&&", "&&"},          {"&quot;", "\"", "\""},        {"&sect;", "\xA7", "\u00A7"},
    {"&permil;", "\x89", "\u2030"}, {"&reg;", "\xAE", "\u00AE"},   {"&copy;", "\xA9", "\u00A9"},
    {"&para;", "\xB6", "\u00B6"},   {"&trade;", "\x99", "\u2122"}, {"&euro;", "\x80", "\u20AC"},
};

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchesNoCase(const std::string& text, size_t at, const char* name) {
    const size_t length = std::strlen(name);
    if (at + length > text.size()) return false;
    for (size_t k = 0; k < length; ++k)
        if (LowerAscii(text[at + k]) != name[k]) return false;
    return true;
}

const Reference* EntryReferenceAt(const std::string& text, size_t at) {
    for (const Reference& reference : kEntryReferences)
        if (MatchesNoCase(text, at, reference.Name)) return &reference;
    return nullptr;
}

// Replaces, left to right, every occurrence (any case) of `name` that starts at or
// before the last occurrence of its exact lower-case form.
std::string ReplaceUpToLastExact(const std::string& text, const char* name, char replacement) {
    const size_t lastExact = text.rfind(name);
    if (lastExact == std::string::npos) return text;
    const size_t length = std::strlen(name);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (i <= lastExact && text[i] == '&' && MatchesNoCase(text, i, name)) {
            out += replacement;
            i += length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

int DigitValue(char c, int base) {
    int value = 16;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Reads a numeric reference at `at` (text[at] is "&"): its code point, U+FFFD
// for a number that is no character, and in `length` the bytes it takes.
// False when no reference starts there.
bool ReadNumericReference(const std::string& text, size_t at, char32_t& codePoint, size_t& length) {
    size_t i = at + 1;
    if (i >= text.size() || text[i] != '#') return false;
    ++i;
    int base = 10;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    const size_t digits = i;
    char32_t value = 0;
    for (int digit = 0; i < text.size() && (digit = DigitValue(text[i], base)) >= 0; ++i) {
        // Past U+10FFFF the number is no character however it goes on.
        value = value > 0x10FFFF ? value : value * base + static_cast<char32_t>(digit);
    }
    if (i == digits || i >= text.size() || text[i] != ';') return false;
    const bool character = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    codePoint = character ? value : kReplacementCharacter;
    length = i + 1 - at;
    return true;
}

std::string ReplaceNumericReferences(const std::string& run) {
    std::string out;
    out.reserve(run.size());
    size_t i = 0;
    while (i < run.size()) {
        const size_t amp = run.find('&', i);
        out.append(run, i, amp == std::string::npos ? std::string::npos : amp - i);
        if (amp == std::string::npos) break;
        char32_t codePoint = 0;
        size_t length = 1;
        if (ReadNumericReference(run, amp, codePoint, length)) {
            // An ampersand shows as one only when doubled, as "&amp;" gives it.
            if (codePoint == '&') out += '&';
            AppendUtf8(out, codePoint);
        } else {
            out += '&';
        }
        i = amp + length;
    }
    return out;
}

}  // namespace

// Sweeping the table until nothing changes gives one result whatever order the
// references are replaced in: every reference starts with its only "&", so two
// occurrences never overlap, and a replacement can only start a new reference at
// the second "&" of "&&". One pass from the left that reads that "&" again with
// what follows it therefore reaches the same text in linear time.
std::string ReplaceCharacterReferences(std::string text, TextEncoding encoding) {
    if (text.find('&') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        if (amp == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, amp - i);
        i = amp;
        const Reference* reference = EntryReferenceAt(text, i);
        if (reference == nullptr) {
            out += '&';
            ++i;
        } else if (reference == &kEntryReferences[0]) {
            // "&amp;" becomes "&&": keep the first, and read the second in place
            // of the ";" together with what follows.
            out += '&';
            i += std::strlen(reference->Name) - 1;
            text[i] = '&';
        } else {
            out += encoding == TextEncoding::Utf8 ? reference->Utf8Text : reference->Text;
            i += std::strlen(reference->Name);
        }
    }
    return out;
}

// The text between tags goes through `prepare`; a tag, from "<" up to and
// including its ">" (or the text's end), stays as it is.
template <typename Prepare>
std::string PrepareBetweenTags(const std::string& text, const Prepare& prepare) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t tag = text.find('<', at);
        out += prepare(text.substr(at, tag == std::string::npos ? std::string::npos : tag - at));
        if (tag == std::string::npos) break;
        const size_t close = text.find('>', tag);
        const size_t end = close == std::string::npos ? text.size() : close + 1;
        out.append(text, tag, end - tag);
        at = end;
    }
    return out;
}

std::string PrepareUtf8BetweenTags(const std::string& text) {
    const std::string replaced = PrepareBetweenTags(text, [](const std::string& between) {
        return ReplaceCharacterReferences(between, TextEncoding::Utf8);
    });
    return PrepareBetweenTags(UnwrapHashTag(replaced), [](const std::string& between) {
        std::string ends;
        ends.reserve(between.size());
        for (size_t i = 0; i < between.size(); ++i) {
            const bool pairedLineFeed = between[i] == '\n' && i > 0 && between[i - 1] == '\r';
            if (!pairedLineFeed) ends += between[i] == '\n' ? '\r' : between[i];
        }
        return FlattenLineBreaks(ends, true);
    });
}

std::string DecodeAttributeValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    size_t i = 0;
    while (i < value.size()) {
        const size_t amp = value.find('&', i);
        out.append(value, i, amp == std::string::npos ? std::string::npos : amp - i);
        if (amp == std::string::npos) break;
        char32_t codePoint = 0;
        size_t length = 1;
        if (const Reference* reference = EntryReferenceAt(value, amp)) {
            out += reference == &kEntryReferences[0] ? "&" : reference->Utf8Text;
            length = std::strlen(reference->Name);
        } else if (MatchesNoCase(value, amp, "&lt;")) {
            out += '<';
            length = 4;
        } else if (MatchesNoCase(value, amp, "&gt;")) {
            out += '>';
            length = 4;
        } else if (MatchesNoCase(value, amp, "&nbsp;")) {
            out += "\u00A0";
            length = 6;
        } else if (ReadNumericReference(value, amp, codePoint, length)) {
            AppendUtf8(out, codePoint);
        } else {
            out += '&';
        }
        i = amp + length;
    }
    return out;
}

std::string UnwrapHashTag(const std::string& text) {
    const size_t marker = text.find("<#");
    if (marker == std::string::npos) return text;
    std::string rest = text.substr(marker + 1);
    const size_t close = rest.find('>');
    if (close != std::string::npos) rest.erase(close, 1);
    return text.substr(0, marker) + rest;
}

std::string FlattenLineBreaks(const std::string& text, bool breakTags) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t from = 0;  // start of the text not yet copied
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        out.append(text, from, i - from);
        if (c == '\r' && breakTags) out += "<BR>";
        from = i + 1;
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string ReplaceRunReferences(std::string run, TextEncoding encoding) {
    if (run.find('&') == std::string::npos) return run;
    run = ReplaceUpToLastExact(run, "&nbsp;", ' ');
    run = ReplaceUpToLastExact(run, "&lt;", '<');
    run = ReplaceUpToLastExact(run, "&gt;", '>');
    return encoding == TextEncoding::Utf8 ? ReplaceNumericReferences(run) : run;
}

}  // namespace htmlpopup
