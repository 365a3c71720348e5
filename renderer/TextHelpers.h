// Small routines for reading markup text: searching with and without letter case,
// reading numbers the one way the markup knows, and taking quoted attribute values.
// Texts are Windows-1252 bytes; positions count from 1 and 0 means not found;
// letter case folding changes the ASCII letters only.
#pragma once

#include <string>

namespace htmlpopup {

// Copies with "a".."z" raised, or "A".."Z" lowered; other bytes stay.
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

// Position of the first `sub` in `text`, ASCII letters compared without case; 0 when
// there is none or `sub` is empty.
int PosNoCase(const std::string& sub, const std::string& text);

// position := position of the first `sub` in `text`, case significant; returns it.
int PosAndStore(const std::string& sub, const std::string& text, int& position);

// The integer at the front of `text`: spaces skipped, an optional sign, then a
// decimal number or a hexadecimal one after "$", "x" or "0x". Reading stops at the
// first byte that cannot continue the number (or at the digit that would overflow
// 32 bits); a minus sign counts only when the whole text was read. Never fails.
int IntParse(const std::string& text);

// True when the whole of `text` is a number as IntParse reads it (spaces before it
// allowed, nothing after it, no overflow); `value` then holds it.
bool TryIntParse(const std::string& text, int& value);

// Replaces the first occurrence of `pattern` in `text`, found without case, by
// `replacement`; false (text unchanged) when there is none.
bool ReplaceFirstNoCase(const std::string& pattern, const std::string& replacement,
                        std::string& text);

// The text between the first two double quotes of `text` at or after the byte
// index `from` (counted from 0); empty when there are fewer than two.
std::string QuotedValue(const std::string& text, size_t from = 0);

// Looks for `name` in `text` without case (the first occurrence counts, even inside
// another value); when found, `value` is the first quoted value after it and the
// result is true.
bool FindAttribute(const std::string& text, const std::string& name, std::string& value);

}  // namespace htmlpopup
