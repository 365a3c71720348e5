/*
 * Hands stored properties one at a time to an optional hook and then to the target, stopping with
 * an exception at the first one neither takes, and gathers them back from an object.
 */
#include "StoredFormApply.h"

#include "StoredFormError.h"

namespace htmlpopup {

namespace {

std::string NameForMessages(const TPersistent& target, const std::string& targetName) {
    if (!targetName.empty()) return targetName;
    const auto* component = dynamic_cast<const TComponent*>(&target);
    return component ? component->Name : std::string();
}

}  // namespace

void ApplyProperties(TPersistent& target, const StoredProperties& properties,
                     const StoredPropertyHook& hook, const std::string& targetName) {
    for (const StoredProperty& property : properties) {
        // An empty std::function throws when called, so it is tested first; a hook that returns
        // true keeps the property from ReadProperty.
        if (hook && hook(target, property)) continue;
        if (target.ReadProperty(property.Name, property.Value)) continue;
        const std::string name = NameForMessages(target, targetName);
        ThrowStoredFormError("unknown property '" + property.Name + "'" +
                             (name.empty() ? std::string() : " of " + name));
    }
}

StoredProperties CollectProperties(const TPersistent& source) {
    StoredProperties properties;
    source.WriteProperties(properties);
    return properties;
}

}  // namespace htmlpopup
