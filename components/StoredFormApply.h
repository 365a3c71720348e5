// Applying stored properties to a component and collecting them from one: the
// step between the stored form as data and the objects it describes. Properties
// are applied one by one in their stored order, as the form reader does, so a
// later property sees the effect of an earlier one (a picture's Frame is set
// before its Data arrives).
#pragma once

#include <functional>
#include <string>

#include "Component.h"
#include "StoredValue.h"

namespace htmlpopup {

// Consulted before the target for each property; gives true when it has dealt
// with the property itself (a reference to another component, an event handler).
using StoredPropertyHook = std::function<bool(TPersistent& target, const StoredProperty& property)>;

// Applies `properties` in order: the hook first when there is one, then the
// target's ReadProperty. A property that neither takes raises
// Exception("Stored form: unknown property 'X' of N"), N being `targetName` when
// given, else the target's component Name (without " of N" when there is none).
// Exceptions of ReadProperty and of the hook pass unchanged; properties before
// the failing one stay applied.
void ApplyProperties(TPersistent& target, const StoredProperties& properties,
                     const StoredPropertyHook& hook = nullptr, const std::string& targetName = {});

// The target's properties as it writes them (WriteProperties), in its own order.
StoredProperties CollectProperties(const TPersistent& source);

}  // namespace htmlpopup
