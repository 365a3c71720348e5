/*
 * Keeps the ownership tree: a component enters its owner's list on construction, leaves it on
 * destruction, and takes what it owns with it. Both events go as notices down through the owner's
 * other components.
 */
#include "Component.h"

#include <algorithm>

#include "Exception.h"

namespace htmlpopup {

void TPersistent::WriteProperties(StoredProperties&, const std::string&) const {}

bool TPersistent::ReadProperty(const std::string&, const StoredValue&) {
    return false;
}

TComponent::TComponent(TComponent* owner) {
    // The notice goes out while only the TComponent part of the new object exists, so receivers
    // must not use its derived members yet.
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    *alive_ = false;
    // The alive flag is already false, so a TComponentRef to this component reads null during the
    // notices that follow.
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) delete components_.back();  // each removes itself
}

void TComponent::InsertComponent(TComponent* component) {
    component->owner_ = this;
    components_.push_back(component);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // Told before the erase, while the component still has its owner and its place in the list.
    Notification(component, opRemove);
    components_.erase(std::remove(components_.begin(), components_.end(), component),
                      components_.end());
    component->owner_ = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // An owner passes the notice on to every component it owns.
    const std::vector<TComponent*> owned = components_;
    // The loop walks a copy, so an override that changes components_ does not invalidate the
    // iteration. Each receiver passes the notice on to what it owns.
    for (TComponent* c : owned)
        if (c != component) c->Notification(component, operation);
}

void TComponent::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    out.push_back({prefix + "Tag", StoredValue::MakeInteger(Tag)});
}

bool TComponent::ReadProperty(const std::string& name, const StoredValue& value) {
    if (name == "Tag") {
        if (value.ValueKind != StoredValue::Kind::Integer)
            throw Exception("Invalid property value for Tag");
        Tag = static_cast<int>(value.Integer);
        return true;
    }
    return false;
}

}  // namespace htmlpopup
