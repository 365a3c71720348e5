// What is done to a text before its lines are laid out, and to each text run before
// it is measured: character references become the characters they stand for, the
// first "<#" marker loses its angle brackets, and line ends become line break tags.
#pragma once

#include <string>

namespace htmlpopup {

// Replaces the nine entry references ("&amp;" as "&&", "&quot;", "&sect;",
// "&permil;", "&reg;", "&copy;", "&para;", "&trade;", "&euro;"), in any letter
// case, until none is left, also those that a replacement brings about
// ('&amp;amp;' gives three ampersands).
std::string ReplaceCharacterReferences(std::string text);

// 'a<#b>c' gives 'a#bc': the first "<#" loses its "<" and the first ">" after it.
std::string UnwrapHashTag(const std::string& text);

// Drops line feeds; a carriage return becomes "<BR>" when breakTags is true and is
// dropped otherwise.
std::string FlattenLineBreaks(const std::string& text, bool breakTags);

// The references of a text run: "&nbsp;" as a space, "&lt;" and "&gt;" as the
// angle brackets. Each is replaced while its lower-case form is in the run, always
// at its first occurrence in any letter case.
std::string ReplaceRunReferences(std::string run);

}  // namespace htmlpopup
