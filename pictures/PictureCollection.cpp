/*
 * Keeps the items behind owning pointers in a vector, so an item's address survives adding or
 * deleting others. Assign and ReadStoredValue both empty the collection and refill it through Add,
 * and ToStoredValue builds the kind of value ReadStoredValue takes back.
 */
#include "PictureCollection.h"

#include "Exception.h"

namespace htmlpopup {

TPictureItem& TPictureCollection::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return *items_[static_cast<size_t>(index)];
}

TPictureItem* TPictureCollection::Add() {
    // The item's constructor is private and open to this class as a friend, which std::make_unique
    // could not use.
    items_.push_back(std::unique_ptr<TPictureItem>(new TPictureItem(this)));
    return items_.back().get();
}

void TPictureCollection::Delete(int index) {
    Items(index);  // range check
    items_.erase(items_.begin() + index);
}

void TPictureCollection::Clear() {
    items_.clear();
}

void TPictureCollection::Assign(const TPictureCollection& source) {
    // Without this, Clear would destroy the source's items before they were copied.
    if (&source == this) return;
    Clear();
    for (const auto& item : source.items_) Add()->Assign(item.get());
}

StoredValue TPictureCollection::ToStoredValue() const {
    std::vector<StoredProperties> stored;
    for (const auto& item : items_) {
        StoredProperties properties;
        item->WriteProperties(properties);
        stored.push_back(std::move(properties));
    }
    return StoredValue::MakeCollection(std::move(stored));
}

void TPictureCollection::ReadStoredValue(const StoredValue& value) {
    // Checked before Clear, so a value of another kind leaves the items as they were.
    if (value.ValueKind != StoredValue::Kind::Collection)
        throw Exception("Invalid property value for Items");
    Clear();
    for (const StoredProperties& properties : value.Items) {
        TPictureItem* item = Add();
        for (const StoredProperty& property : properties)
            if (!item->ReadProperty(property.Name, property.Value))
                throw Exception("Property " + property.Name + " does not exist");
    }
}

}  // namespace htmlpopup
