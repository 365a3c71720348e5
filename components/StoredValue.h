// The stored form of components as plain data: an object with its class, name,
// properties (in stored order) and child objects; a property is a dotted name and
// a value. The binary and text readers and writers turn this into bytes and back;
// components read and write their published properties through it.
//
// Every value keeps the kind it was stored as, so that a form read and written
// again gives the same bytes: strings stay Windows-1252, wide (UTF-16) or UTF-8
// strings, floating-point values keep their exact bytes, and a Null stored as nil
// is written back as nil.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Export.h"

namespace htmlpopup {

struct StoredProperty;
using StoredProperties = std::vector<StoredProperty>;

struct HTMLPOPUP_EXPORT StoredValue {
    enum class Kind {
        Null,
        List,        // Elements
        Integer,     // Integer (int8/16/32/64 in the binary form)
        String,      // Text: Windows-1252 bytes (a short or long string)
        WideString,  // Wide: UTF-16 code units, as stored (unpaired surrogates kept)
        Utf8String,  // Text: the bytes as stored, UTF-8 (malformed sequences kept)
        Identifier,  // Text: an enumeration value, a component or a handler name
        False,
        True,
        Binary,      // Bytes
        Set,         // Names
        Collection,  // Items, each an item's properties
        // Numbers, Bytes holding the value little-endian as the binary form has it:
        Extended,  // 10 bytes: the 80-bit extended type (64-bit mantissa)
        Single,    // 4 bytes: IEEE single
        Double,    // 8 bytes: IEEE double
        Currency,  // 8 bytes: a signed 64-bit count of ten-thousandths
        Date,      // 8 bytes: an IEEE double counting days since 30 December 1899
    };

    Kind ValueKind = Kind::Null;
    // A Null stored as nil (a reference or event set to none): written back so, and
    // otherwise the same Null, equal to the other.
    bool StoredAsNil = false;
    std::int64_t Integer = 0;
    std::string Text;
    std::u16string Wide;
    std::vector<std::uint8_t> Bytes;
    std::vector<std::string> Names;
    std::vector<StoredValue> Elements;
    std::vector<StoredProperties> Items;

    static StoredValue MakeNil();
    static StoredValue MakeInteger(std::int64_t value);
    static StoredValue MakeString(const std::string& value);
    static StoredValue MakeWideString(std::u16string value);
    static StoredValue MakeUtf8String(const std::string& value);
    // A number of one of the kinds Extended to Date from its stored bytes.
    static StoredValue MakeNumber(Kind kind, std::vector<std::uint8_t> bytes);
    static StoredValue MakeIdentifier(const std::string& value);
    static StoredValue MakeBoolean(bool value);
    static StoredValue MakeBinary(std::vector<std::uint8_t> bytes);
    static StoredValue MakeSet(std::vector<std::string> names);
    static StoredValue MakeList(std::vector<StoredValue> elements);
    static StoredValue MakeCollection(std::vector<StoredProperties> items);

    bool IsBoolean() const { return ValueKind == Kind::False || ValueKind == Kind::True; }
    // Wide and UTF-8 strings, which may hold any character.
    bool IsUnicodeString() const {
        return ValueKind == Kind::WideString || ValueKind == Kind::Utf8String;
    }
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
    // Under form inheritance: the object comes from the ancestor form (Inherited),
    // or is a frame placed whole in its parent (Inline); Position is its place
    // among its parent's objects where the ancestor's order does not give it.
    bool Inherited = false;
    bool Inline = false;
    std::optional<std::int32_t> Position = std::nullopt;

    bool operator==(const StoredObject& other) const {
        return ClassName == other.ClassName && Name == other.Name &&
               Properties == other.Properties && Children == other.Children &&
               Inherited == other.Inherited && Inline == other.Inline && Position == other.Position;
    }
};

}  // namespace htmlpopup
