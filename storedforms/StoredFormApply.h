// Applying stored properties to a component and collecting them from one: the
// step between the stored form as data and the objects it describes. Properties
// are applied one by one in their stored order, as the form reader does, so a
// later property sees the effect of an earlier one (a picture's Frame is set
// before its Data arrives).
//
// Components hold Windows-1252 text, so wide and UTF-8 strings (in lists and
// collection items too) reach them as Windows-1252 strings: a character the code
// page lacks becomes '?', and the caller is told which property lost which
// characters. A property that takes Unicode strings (TakesUnicodeStrings) gets
// them as stored.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Component.h"
#include "StoredValue.h"

namespace htmlpopup {

// Consulted before the target for each property; gives true when it has dealt
// with the property itself (a reference to another component, an event handler).
using StoredPropertyHook = std::function<bool(TPersistent& target, const StoredProperty& property)>;

// Characters of a wide or UTF-8 string that a property took as '?'.
struct StoredStringLoss {
    std::string Property;    // "Form1.Caption": the object's name, when known, and the property
    std::string Characters;  // the characters lost, as UTF-8, each once, in order
    std::size_t Count = 0;   // how many characters became '?'

    // One line for a person: "Form1.Caption: 2 characters that Windows-1252 lacks
    // became '?': 语言" (the characters cut after the first 32).
    std::string Message() const;
};

// Told of each property that lost characters, once the property is applied.
using StoredStringLossHook = std::function<void(const StoredStringLoss& loss)>;

// Applies `properties` in order: the hook first when there is one, then the
// target's ReadProperty. A property that neither takes raises
// Exception("Stored form: unknown property 'X' of N"), N being `targetName` when
// given, else the target's component Name (without " of N" when there is none).
// Exceptions of ReadProperty and of the hook pass unchanged; properties before
// the failing one stay applied. Wide and UTF-8 strings are given to both as
// Windows-1252 strings, unless the target takes Unicode strings in that property,
// and `lossHook`, when there is one, hears of every property
// applied with characters lost; without it the loss goes unreported.
void ApplyProperties(TPersistent& target, const StoredProperties& properties,
                     const StoredPropertyHook& hook = nullptr, const std::string& targetName = {},
                     const StoredStringLossHook& lossHook = nullptr);

// The target's properties as it writes them (WriteProperties), in its own order.
StoredProperties CollectProperties(const TPersistent& source);

}  // namespace htmlpopup
