// What is done to a text before its lines are laid out, and to each text run before
// it is measured: character references become the characters they stand for, the
// first "<#" marker loses its angle brackets, and line ends become line break tags.
// A reference gives its character in the text's encoding; numeric references
// ("&#8364;", "&#x20AC;") exist in UTF-8 texts only.
#pragma once

#include <string>

#include "TextEncoding.h"

namespace htmlpopup {

// Replaces the nine entry references ("&amp;" as "&&", "&quot;", "&sect;",
// "&permil;", "&reg;", "&copy;", "&para;", "&trade;", "&euro;"), in any letter
// case, until none is left, also those that a replacement brings about
// ('&amp;amp;' gives three ampersands).
std::string ReplaceCharacterReferences(std::string text,
                                       TextEncoding encoding = TextEncoding::Windows1252);

// A UTF-8 text's preparation, in which tags keep what they hold: the
// references are replaced and line ends flattened in the text between tags
// only, so that an attribute value can hold any character (its references are
// decoded once where the value is read, DecodeAttributeValue), a line end
// included. Between tags every line end breaks the line: a carriage return and
// line feed, a carriage return, and a line feed alone.
std::string PrepareUtf8BetweenTags(const std::string& text);

// An attribute value of a UTF-8 text with its references decoded once, left to
// right, in any letter case: the entry references ("&amp;" is one "&"), "&lt;",
// "&gt;", "&nbsp;" (U+00A0) and the numeric references.
std::string DecodeAttributeValue(const std::string& value);

// 'a<#b>c' gives 'a#bc': the first "<#" loses its "<" and the first ">" after it.
std::string UnwrapHashTag(const std::string& text);

// Drops line feeds; a carriage return becomes "<BR>" when breakTags is true and is
// dropped otherwise.
std::string FlattenLineBreaks(const std::string& text, bool breakTags);

// The references of a text run: "&nbsp;" as a space, "&lt;" and "&gt;" as the
// angle brackets. Each is replaced while its lower-case form is in the run, always
// at its first occurrence in any letter case. In UTF-8 the numeric references
// follow, in one sweep from the left that does not read its own output again:
// "&#NNNN;" (decimal) and "&#xHHHH;" (hexadecimal, "x" and the digits in either
// case) give that code point, "&#38;" the "&&" that shows one "&", and a number
// that is no character (0, a surrogate, past U+10FFFF) gives U+FFFD.
std::string ReplaceRunReferences(std::string run,
                                 TextEncoding encoding = TextEncoding::Windows1252);

}  // namespace htmlpopup
