// The tree of a stored form (StoredObject) and its steps (StoredFormSink.h): a
// builder that makes the tree from a reader's steps, and the walk that tells a
// tree's steps to a writer.
#pragma once

#include <string>
#include <vector>

#include "StoredFormSink.h"
#include "StoredValue.h"

namespace htmlpopup {

class StoredFormTreeBuilder final : public StoredFormSink {
public:
    // The object built, once its steps are over.
    StoredObject TakeRoot() { return std::move(root_); }

    void BeginObject(const StoredObjectHeader& header) override;
    void EndProperties() override {}
    void EndObject() override { objects_.pop_back(); }
    void Property(const std::string& name) override;
    void Value(const StoredValue& value) override;
    void BeginList() override;
    void EndList() override { open_.pop_back(); }
    void BeginCollection() override;
    void BeginItem() override;
    void EndItem() override { open_.pop_back(); }
    void EndCollection() override { open_.pop_back(); }

private:
    // An open list or collection, or an open item of a collection.
    struct OpenValue {
        StoredValue* Container = nullptr;
        StoredProperties* Item = nullptr;
    };

    // Puts `value` where the next value goes: into the open list or the property.
    StoredValue& Place(StoredValue value);

    StoredObject root_;
    std::vector<StoredObject*> objects_;  // the open objects, the root first
    std::vector<OpenValue> open_;         // within the value of the open property
    StoredProperty* property_ = nullptr;  // the property whose value comes next
};

// Tells `object` to `sink` step by step; a list or collection as its steps.
void SendStoredObject(const StoredObject& object, StoredFormSink& sink);
void SendStoredValue(const StoredValue& value, StoredFormSink& sink);

}  // namespace htmlpopup
