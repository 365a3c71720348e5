/*
 * Connects a collection of pictures to the component system: storing and reading pass the
 * collection along as "Items" and leave other names to TComponent.
 */
#include "PictureContainer.h"

#include "LocationPaths.h"

namespace htmlpopup {

TPictureContainer::TPictureContainer(TComponent* owner)
    : TComponent(owner), items_(std::make_unique<TPictureCollection>(this)) {}

TPictureContainer::~TPictureContainer() {
    // Frees the items while the container they refer back to as owner is still whole.
    items_.reset();
}

THTMLPicture* TPictureContainer::PictureByName(const std::string& key) const {
    for (int i = 0; i < items_->Count(); ++i) {
        TPictureItem& item = items_->Items(i);
        // An item named "Logo" is found by "LOGO" but not by "logo", so callers must raise the key
        // themselves.
        if (UpperCaseAscii(item.Name) == key) return &item.Picture();
    }
    return nullptr;
}

void TPictureContainer::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    TComponent::WriteProperties(out, prefix);
    out.push_back({prefix + "Items", items_->ToStoredValue()});
}

bool TPictureContainer::ReadProperty(const std::string& name, const StoredValue& value) {
    if (name == "Items") {
        items_->ReadStoredValue(value);
        return true;
    }
    return TComponent::ReadProperty(name, value);
}

}  // namespace htmlpopup
