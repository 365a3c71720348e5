/*
 * Builds a StoredObject tree from a stream of steps under a memory budget, and plays a tree back
 * as such steps. Two stacks of pointers into the growing tree steer the building: the open
 * objects, and the lists, collections and items open within the current property's value. Memory
 * is charged before the tree allocates it, so an oversized form stops at the charge. Steps must
 * come properly nested, with a Property before its value, because the handlers use the stack tops
 * and the current property unchecked.
 */
#include "StoredFormTree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace htmlpopup {

namespace {

using Kind = StoredValue::Kind;

constexpr std::size_t kBytesPerFormByte = 32;
constexpr std::size_t kBaseBytes = std::size_t{64} << 20;

// What a copy of a string allocates beyond the string itself: nothing while the
// characters fit inside it, else the characters and their terminating 0.
template <class Text>
std::size_t TextBytes(const Text& text) {
    // An empty string's capacity is what fits without a separate allocation. Where that is 15, a
    // std::string of 15 characters counts 0 bytes and one of 20 counts 21.
    static const std::size_t inside = Text().capacity();
    return text.size() > inside ? (text.size() + 1) * sizeof(typename Text::value_type) : 0;
}

// What a copy of a value that holds no other values allocates.
std::size_t PayloadBytes(const StoredValue& value) {
    std::size_t bytes = TextBytes(value.Text) + TextBytes(value.Wide) + value.Bytes.size() +
                        value.Names.size() * sizeof(std::string);
    for (const std::string& name : value.Names) bytes += TextBytes(name);
    return bytes;
}

void SendProperties(const StoredProperties& properties, StoredFormSink& sink) {
    for (const StoredProperty& property : properties) {
        sink.Property(property.Name);
        SendStoredValue(property.Value, sink);
    }
}

}  // namespace

std::size_t StoredFormTreeMemoryLimit(std::size_t formSize) {
    constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
    // Keeps the sum below from wrapping round to a small limit for a huge form. A form of 1000
    // bytes gets 32,000 + 67,108,864 = 67,140,864.
    if (formSize > (kLargest - kBaseBytes) / kBytesPerFormByte) return kLargest;
    return formSize * kBytesPerFormByte + kBaseBytes;
}

StoredFormTreeBuilder::StoredFormTreeBuilder(std::size_t formSize,
                                             std::function<void(const std::string&)> fail)
    : formSize_(formSize), limit_(StoredFormTreeMemoryLimit(formSize)), fail_(std::move(fail)) {}

void StoredFormTreeBuilder::Charge(std::size_t bytes) {
    // held_ stays within limit_, so this subtraction cannot wrap, while held_ + bytes could. That
    // relies on fail_ throwing; if it returned, the charge would still be added.
    if (bytes > limit_ - held_)
        fail_("the form's objects and values would take more than " + std::to_string(limit_) +
              " bytes of memory (32 for each of its " + std::to_string(formSize_) +
              " bytes, and 64 MB)");
    held_ += bytes;
}

template <class T>
void StoredFormTreeBuilder::Grow(std::vector<T>& items) {
    if (items.size() < items.capacity()) return;
    const std::size_t old = items.capacity();
    const std::size_t capacity = std::max<std::size_t>(4, 2 * old);
    // The old and new blocks exist together while reserve moves the items, so both count until it
    // is done: growing from 4 to 8 needs room for 12.
    Charge(capacity * sizeof(T));
    items.reserve(capacity);
    held_ -= old * sizeof(T);
}

StoredValue& StoredFormTreeBuilder::Place(StoredValue value) {
    // An open item has a null Container, so its values go to property_. Only a list slot is
    // charged here; callers charge the text and bytes a value owns.
    StoredValue* list = open_.empty() ? nullptr : open_.back().Container;
    if (list && list->ValueKind == Kind::List) {
        Grow(list->Elements);
        list->Elements.push_back(std::move(value));
        return list->Elements.back();
    }
    property_->Value = std::move(value);
    return property_->Value;
}

void StoredFormTreeBuilder::BeginObject(const StoredObjectHeader& header) {
    StoredObject* object = &root_;
    if (!objects_.empty()) {
        std::vector<StoredObject>& children = objects_.back()->Children;
        // Growing may move earlier children, but those have ended, so objects_ holds no pointer to
        // them.
        Grow(children);
        object = &children.emplace_back();
    }
    Charge(TextBytes(header.ClassName) + TextBytes(header.Name));
    object->ClassName = header.ClassName;
    object->Name = header.Name;
    object->Inherited = header.Inherited;
    object->Inline = header.Inline;
    object->Position = header.Position;
    objects_.push_back(object);
}

void StoredFormTreeBuilder::Property(const std::string& name) {
    StoredProperties& properties = open_.empty() ? objects_.back()->Properties : *open_.back().Item;
    Grow(properties);
    Charge(TextBytes(name));
    property_ = &properties.emplace_back();
    property_->Name = name;
}

void StoredFormTreeBuilder::Value(const StoredValue& value) {
    // A whole list or collection is replayed as steps into this builder, so that its nested parts
    // are charged one by one.
    if (value.ValueKind == Kind::List || value.ValueKind == Kind::Collection)
        return SendStoredValue(value, *this);
    Charge(PayloadBytes(value));
    Place(value);
}

void StoredFormTreeBuilder::BeginList() {
    open_.push_back({&Place(StoredValue::MakeList({})), nullptr});
}

void StoredFormTreeBuilder::BeginCollection() {
    open_.push_back({&Place(StoredValue::MakeCollection({})), nullptr});
}

void StoredFormTreeBuilder::BeginItem() {
    // The innermost open part must be the collection itself: the previous item has to be ended
    // first, since growing may move it.
    std::vector<StoredProperties>& items = open_.back().Container->Items;
    Grow(items);
    open_.push_back({nullptr, &items.emplace_back()});
}

void SendStoredObject(const StoredObject& object, StoredFormSink& sink) {
    sink.BeginObject(
        {object.ClassName, object.Name, object.Inherited, object.Inline, object.Position});
    SendProperties(object.Properties, sink);
    sink.EndProperties();
    for (const StoredObject& child : object.Children) SendStoredObject(child, sink);
    sink.EndObject();
}

void SendStoredValue(const StoredValue& value, StoredFormSink& sink) {
    switch (value.ValueKind) {
        case Kind::List:
            sink.BeginList();
            for (const StoredValue& element : value.Elements) SendStoredValue(element, sink);
            return sink.EndList();
        case Kind::Collection:
            sink.BeginCollection();
            for (const StoredProperties& item : value.Items) {
                sink.BeginItem();
                SendProperties(item, sink);
                sink.EndItem();
            }
            return sink.EndCollection();
        // Lists and collections never reach Value from here, which is why the builder's Value can
        // call this function without endless recursion.
        default:
            return sink.Value(value);
    }
}

}  // namespace htmlpopup
