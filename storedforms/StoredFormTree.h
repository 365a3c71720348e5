// The tree of a stored form (StoredObject) and its steps (StoredFormSink.h): a
// builder that makes the tree from a reader's steps, within a bound on the memory
// it takes, and the walk that tells a tree's steps to a writer.
//
// A tree takes far more memory than the form it comes from: each value is a
// StoredValue of some 180 bytes and each property a name besides, where the binary
// form spends one byte on a nil. So the builder counts the bytes the tree holds
// (its vectors of objects, properties, values and items by their capacity, and
// the text and bytes they own) and refuses, before it allocates them, more than
// StoredFormTreeMemoryLimit of the form's size. A form beyond that still converts
// from one form to the other (StoredFormConversion.h), which builds no tree.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "StoredFormSink.h"
#include "StoredValue.h"

namespace htmlpopup {

// The most a tree read from a form of `formSize` bytes may hold: 32 bytes for
// each byte of the form, and 64 MB.
std::size_t StoredFormTreeMemoryLimit(std::size_t formSize);

class StoredFormTreeBuilder final : public StoredFormSink {
public:
    // Beyond the limit for a form of `formSize` bytes it calls `fail` with a message
    // naming the bound; `fail` must throw (each reader says where, in its terms).
    StoredFormTreeBuilder(std::size_t formSize, std::function<void(const std::string&)> fail);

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

    void Charge(std::size_t bytes);
    // Makes room for one more item, counting the larger block before it exists.
    template <class T>
    void Grow(std::vector<T>& items);
    // Puts `value` where the next value goes: into the open list or the property.
    StoredValue& Place(StoredValue value);

    std::size_t formSize_;
    std::size_t limit_;
    std::size_t held_ = 0;
    std::function<void(const std::string&)> fail_;
    StoredObject root_;
    std::vector<StoredObject*> objects_;  // the open objects, the root first
    std::vector<OpenValue> open_;         // within the value of the open property
    StoredProperty* property_ = nullptr;  // the property whose value comes next
};

// Tells `object` to `sink` step by step; a list or collection as its steps.
void SendStoredObject(const StoredObject& object, StoredFormSink& sink);
void SendStoredValue(const StoredValue& value, StoredFormSink& sink);

}  // namespace htmlpopup
