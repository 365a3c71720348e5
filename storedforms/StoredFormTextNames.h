// What the text stored form takes as a name: a letter or '_' first, then letters,
// digits and '_' (an object's or class's name), such names joined by dots (a
// property's name, an identifier, a set element), and keywords, which match in
// any letter case. The text writer checks names with these before it writes them
// and the reader takes names by them.
#pragma once

#include <initializer_list>
#include <string>

namespace htmlpopup {

bool IsPlainStoredFormName(const std::string& name);
bool IsDottedStoredFormName(const std::string& name);

// True when `name` reads as one of `keywords` in any letter case.
bool IsOneOfStoredFormKeywords(const std::string& name,
                               std::initializer_list<const char*> keywords);

}  // namespace htmlpopup
