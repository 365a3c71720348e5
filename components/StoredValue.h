// The stored form of components as plain data: an object with its class, name,
// properties (in stored order) and child objects; a property is a dotted name and
// a value. The binary and text readers and writers turn this into bytes and back;
// components read and write their published properties through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace htmlpopup {

struct StoredProperty;
using StoredProperties = std::vector<StoredProperty>;

struct StoredValue {
    enum class Kind {
        Null,
        List,        // Elements
        Integer,     // Integer (int8/16/32/64 in the binary form)
        String,      // Text: Windows-1252 bytes (short, long or, read back, UTF-8/wide)
        Identifier,  // Text: an enumeration value, a component or a handler name
        False,
        True,
        Binary,      // Bytes
        Set,         // Names
        Collection,  // Items, each an item's properties
    };

    Kind ValueKind = Kind::Null;
    std::int64_t Integer = 0;
    std::string Text;
    std::vector<std::uint8_t> Bytes;
    std::vector<std::string> Names;
    std::vector<StoredValue> Elements;
    std::vector<StoredProperties> Items;

    static StoredValue MakeInteger(std::int64_t value);
    static StoredValue MakeString(const std::string& value);
    static StoredValue MakeIdentifier(const std::string& value);
    static StoredValue MakeBoolean(bool value);
    static StoredValue MakeBinary(std::vector<std::uint8_t> bytes);
    static StoredValue MakeSet(std::vector<std::string> names);
    static StoredValue MakeList(std::vector<StoredValue> elements);
    static StoredValue MakeCollection(std::vector<StoredProperties> items);

    bool IsBoolean() const { return ValueKind == Kind::False || ValueKind == Kind::True; }
    bool operator==(const StoredValue& other) const;
    bool operator!=(const StoredValue& other) const { return !(*this == other); }
};

struct StoredProperty {
    std::string Name;
    StoredValue Value;
    bool operator==(const StoredProperty& other) const {
        return Name == other.Name && Value == other.Value;
    }
};

struct StoredObject {
    std::string ClassName;
    std::string Name;
    StoredProperties Properties;
    std::vector<StoredObject> Children;
    bool operator==(const StoredObject& other) const {
        return ClassName == other.ClassName && Name == other.Name &&
               Properties == other.Properties && Children == other.Children;
    }
};

}  // namespace htmlpopup
