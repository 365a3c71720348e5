// The model's strings are Windows-1252 bytes, but a stored form may also hold
// wide (UTF-16) and UTF-8 strings, and the text form may name characters by their
// Unicode number. These routines bring such text into Windows-1252: every
// character that the code page has becomes its byte, every other one (and every
// malformed sequence) becomes '?', as the system's own conversion does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace htmlpopup {

// The Windows-1252 byte of a Unicode code point, or '?' when the code page lacks it.
char CodePointToWindows1252(std::uint32_t codePoint);

// UTF-16 code units (little-endian byte pairs, `units` of them) to Windows-1252.
std::string Utf16LeToWindows1252(const std::uint8_t* bytes, std::size_t units);

// UTF-8 bytes to Windows-1252.
std::string Utf8ToWindows1252(const std::uint8_t* bytes, std::size_t size);

}  // namespace htmlpopup
