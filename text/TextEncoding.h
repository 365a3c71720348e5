// The two encodings the renderer's texts come in, and what a character is in
// each. Windows-1252 is one byte a character. UTF-8 is read strictly: a byte
// that does not begin a well-formed sequence (a stray continuation byte, a
// truncated or overlong sequence, a surrogate, a value past U+10FFFF) is a
// character of its own that shows as U+FFFD. Every canvas and the line
// breaking count characters this one way, so they never cut a sequence apart
// or disagree about how many characters a text holds. The sequences are read
// and written by the character routines of Charset.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace htmlpopup {

enum class TextEncoding { Windows1252, Utf8 };

// The code point of the UTF-8 character at `at` (at < text.size()), and in
// `length` the bytes it takes; an invalid byte gives U+FFFD and length 1.
char32_t DecodeUtf8At(std::string_view text, size_t at, size_t& length);

// How many bytes the character at `at` takes in `encoding`.
size_t CharacterLength(std::string_view text, size_t at, TextEncoding encoding);

// Where the last character of `text` (not empty) starts.
size_t LastCharacterStart(std::string_view text, TextEncoding encoding);

// How many characters `text` holds in `encoding`.
size_t CountCharacters(std::string_view text, TextEncoding encoding);

// `text` with every invalid byte replaced by U+FFFD: well-formed UTF-8.
std::string ValidUtf8(std::string_view text);

}  // namespace htmlpopup
