#include "StoredFormTree.h"

#include <utility>

namespace htmlpopup {

namespace {

using Kind = StoredValue::Kind;

void SendProperties(const StoredProperties& properties, StoredFormSink& sink) {
    for (const StoredProperty& property : properties) {
        sink.Property(property.Name);
        SendStoredValue(property.Value, sink);
    }
}

}  // namespace

StoredValue& StoredFormTreeBuilder::Place(StoredValue value) {
    StoredValue* list = open_.empty() ? nullptr : open_.back().Container;
    if (list && list->ValueKind == Kind::List) {
        list->Elements.push_back(std::move(value));
        return list->Elements.back();
    }
    property_->Value = std::move(value);
    return property_->Value;
}

void StoredFormTreeBuilder::BeginObject(const StoredObjectHeader& header) {
    StoredObject* object = &root_;
    if (!objects_.empty()) object = &objects_.back()->Children.emplace_back();
    object->ClassName = header.ClassName;
    object->Name = header.Name;
    object->Inherited = header.Inherited;
    object->Inline = header.Inline;
    object->Position = header.Position;
    objects_.push_back(object);
}

void StoredFormTreeBuilder::Property(const std::string& name) {
    StoredProperties& properties = open_.empty() ? objects_.back()->Properties : *open_.back().Item;
    property_ = &properties.emplace_back();
    property_->Name = name;
}

void StoredFormTreeBuilder::Value(const StoredValue& value) {
    if (value.ValueKind == Kind::List || value.ValueKind == Kind::Collection)
        return SendStoredValue(value, *this);
    Place(value);
}

void StoredFormTreeBuilder::BeginList() {
    open_.push_back({&Place(StoredValue::MakeList({})), nullptr});
}

void StoredFormTreeBuilder::BeginCollection() {
    open_.push_back({&Place(StoredValue::MakeCollection({})), nullptr});
}

void StoredFormTreeBuilder::BeginItem() {
    open_.push_back({nullptr, &open_.back().Container->Items.emplace_back()});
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
        default:
            return sink.Value(value);
    }
}

}  // namespace htmlpopup
