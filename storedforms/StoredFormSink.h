// The steps of one stored form, in the order both forms keep them: what a reader
// tells as it reads and a writer takes as it writes, so that a form can go from
// one form to the other without ever being held whole in memory.
//
//   object:    BeginObject  property*  EndProperties  object*  EndObject
//   property:  Property(name)  value
//   value:     Value(v)
//            | BeginList  value*  EndList
//            | BeginCollection  (BeginItem  property*  EndItem)*  EndCollection
//
// Readers tell lists and collections as their steps; a list or collection given
// whole to Value means the same as its steps. A sink may throw (a writer refusing
// what its form cannot express, a tree that grows too large); the reader then
// stops where it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "StoredValue.h"

namespace htmlpopup {

// What an object is before its properties: as StoredObject has it.
struct StoredObjectHeader {
    std::string ClassName;
    std::string Name;
    bool Inherited = false;
    bool Inline = false;
    std::optional<std::int32_t> Position = std::nullopt;
};

class StoredFormSink {
public:
    virtual ~StoredFormSink() = default;

    virtual void BeginObject(const StoredObjectHeader& header) = 0;
    // The object's properties are over; its children follow.
    virtual void EndProperties() = 0;
    virtual void EndObject() = 0;

    // A property's name; its value follows.
    virtual void Property(const std::string& name) = 0;
    virtual void Value(const StoredValue& value) = 0;
    virtual void BeginList() = 0;
    virtual void EndList() = 0;
    virtual void BeginCollection() = 0;
    // One item of the collection: its properties follow, up to EndItem.
    virtual void BeginItem() = 0;
    virtual void EndItem() = 0;
    virtual void EndCollection() = 0;
};

}  // namespace htmlpopup
