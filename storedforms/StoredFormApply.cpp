/*
 * Hands stored properties to an object one at a time and gathers them back from it. Each property
 * is first checked for Unicode strings, converted to Windows-1252 if the target does not take
 * them, then offered to the hook and, if the hook leaves it, to ReadProperty. Characters lost in
 * the conversion are collected per property and reported only after that property has been taken.
 */
#include "StoredFormApply.h"

#include <set>

#include "Charset.h"
#include "StoredFormError.h"

namespace htmlpopup {

namespace {

constexpr std::size_t kCharactersShown = 32;

std::string NameForMessages(const TPersistent& target, const std::string& targetName) {
    if (!targetName.empty()) return targetName;
    const auto* component = dynamic_cast<const TComponent*>(&target);
    return component ? component->Name : std::string();
}

// Searches list elements and collection items at any depth, so a single Unicode string far inside
// is enough to have the whole value converted.
bool HoldsUnicodeString(const StoredValue& value) {
    if (value.IsUnicodeString()) return true;
    for (const StoredValue& element : value.Elements)
        if (HoldsUnicodeString(element)) return true;
    for (const StoredProperties& item : value.Items)
        for (const StoredProperty& property : item)
            if (HoldsUnicodeString(property.Value)) return true;
    return false;
}

// `value` with its wide and UTF-8 strings in Windows-1252; what they lose is
// appended to `lost` as UTF-8.
StoredValue InWindows1252(const StoredValue& value, std::string& lost) {
    if (value.ValueKind == StoredValue::Kind::WideString)
        return StoredValue::MakeString(Utf16ToWindows1252(value.Wide, lost));
    if (value.ValueKind == StoredValue::Kind::Utf8String)
        return StoredValue::MakeString(Utf8ToWindows1252(value.Text, lost));
    // Starts from a full copy so that the kind, the names and all other data stay as they are. The
    // same `lost` goes down through the recursion and gathers the losses in stored order.
    StoredValue converted = value;
    for (StoredValue& element : converted.Elements) element = InWindows1252(element, lost);
    for (StoredProperties& item : converted.Items)
        for (StoredProperty& property : item) property.Value = InWindows1252(property.Value, lost);
    return converted;
}

StoredStringLoss DescribeLoss(const std::string& objectName, const std::string& property,
                              const std::string& lost) {
    StoredStringLoss loss;
    loss.Property = objectName.empty() ? property : objectName + "." + property;
    std::set<std::uint32_t> seen;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lost.data());
    for (std::size_t i = 0; i < lost.size();) {
        // DecodeUtf8 moves `i` on, so the loop has no step of its own. Count takes each occurrence
        // and Characters only the first: 語言語 gives 3 and 語言.
        const std::uint32_t code = DecodeUtf8(bytes, lost.size(), i);
        ++loss.Count;
        if (seen.insert(code).second) AppendUtf8(loss.Characters, code);
    }
    return loss;
}

}  // namespace

std::string StoredStringLoss::Message() const {
    std::string shown;
    std::size_t shownCount = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Characters.data());
    for (std::size_t i = 0; i < Characters.size() && shownCount < kCharactersShown; ++shownCount)
        AppendUtf8(shown, DecodeUtf8(bytes, Characters.size(), i));
    // Fewer bytes shown than held means the limit cut the list, so the ellipsis appears from the
    // 33rd distinct character on.
    if (shown.size() < Characters.size()) shown += "\u2026";
    return Property + ": " + std::to_string(Count) + (Count == 1 ? " character" : " characters") +
           " that Windows-1252 lacks became '?': " + shown;
}

void ApplyProperties(TPersistent& target, const StoredProperties& properties,
                     const StoredPropertyHook& hook, const std::string& targetName,
                     const StoredStringLossHook& lossHook) {
    for (const StoredProperty& original : properties) {
        std::string lost;
        const bool convert =
            HoldsUnicodeString(original.Value) && !target.TakesUnicodeStrings(original.Name);
        const StoredProperty converted =
            convert ? StoredProperty{original.Name, InWindows1252(original.Value, lost)}
                    : StoredProperty{};
        // Values without Unicode strings are used in place, which spares a copy of large ones such
        // as pictures.
        const StoredProperty& property = convert ? converted : original;
        if (!(hook && hook(target, property)) &&
            !target.ReadProperty(property.Name, property.Value)) {
            const std::string name = NameForMessages(target, targetName);
            ThrowStoredFormError("unknown property '" + property.Name + "'" +
                                 (name.empty() ? std::string() : " of " + name));
        }
        // Reached only when the property was taken; if the hook or ReadProperty throws, its loss
        // is not reported.
        if (lossHook && !lost.empty())
            lossHook(DescribeLoss(NameForMessages(target, targetName), property.Name, lost));
    }
}

StoredProperties CollectProperties(const TPersistent& source) {
    StoredProperties properties;
    source.WriteProperties(properties);
    return properties;
}

}  // namespace htmlpopup
