// Characters between the encodings the system's texts come in: Windows-1252
// bytes (the component model's strings, the classic markup and the system's code
// page, with the one table of the code page's characters), wide strings (UTF-16
// code units) and UTF-8 strings. Bringing text into Windows-1252 turns every
// character the code page has into its byte and every other one (and every
// malformed sequence) into '?', as the system's own conversion does, and says
// which characters were lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace htmlpopup {

// What DecodeUtf8 gives for a malformed sequence.
constexpr std::uint32_t kInvalidCodePoint = 0xFFFFFFFF;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// The Windows-1252 byte of a Unicode code point, or '?' when the code page lacks it.
char CodePointToWindows1252(std::uint32_t codePoint);

// The Unicode code point of a Windows-1252 byte (the five bytes the code page
// leaves undefined give the control characters of the same number).
std::uint32_t Windows1252ToCodePoint(std::uint8_t byte);

// Decodes one UTF-8 sequence at `bytes[i]`, advancing `i`; gives kInvalidCodePoint
// for a malformed, overlong or surrogate sequence, after consuming its first byte.
std::uint32_t DecodeUtf8(const std::uint8_t* bytes, std::size_t size, std::size_t& i);

void AppendUtf8(std::string& out, std::uint32_t codePoint);
// A code point beyond U+FFFF as a surrogate pair; one up to U+FFFF as its unit.
void AppendUtf16(std::u16string& out, std::uint32_t codePoint);

// UTF-16 (unpaired surrogates allowed) to Windows-1252; appends to `lost`, as
// UTF-8, each character that became '?' (U+FFFD for an unpaired surrogate).
std::string Utf16ToWindows1252(const std::u16string& units, std::string& lost);

// UTF-8 to Windows-1252; appends to `lost` as Utf16ToWindows1252 does (U+FFFD for
// a malformed sequence).
std::string Utf8ToWindows1252(const std::string& bytes, std::string& lost);

// UTF-8 to UTF-16; false, with `units` incomplete, when `bytes` is not valid UTF-8.
bool Utf8ToUtf16(const std::string& bytes, std::u16string& units);

}  // namespace htmlpopup
