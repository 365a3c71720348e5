/*
 * Builds and compares the tagged values that hold a stored property. Each factory starts from a
 * default value, sets the kind and fills the one member that kind uses, so the other members keep
 * their defaults. Comparison relies on this pairing: it picks the member to compare by the kind
 * and ignores the others.
 */
#include "StoredValue.h"

#include <utility>

namespace htmlpopup {

StoredValue StoredValue::MakeNil() {
    StoredValue v;
    // The kind stays at its default, Null; this flag is the sole difference from a plain
    // StoredValue.
    v.StoredAsNil = true;
    return v;
}

StoredValue StoredValue::MakeInteger(std::int64_t value) {
    StoredValue v;
    v.ValueKind = Kind::Integer;
    v.Integer = value;
    return v;
}

StoredValue StoredValue::MakeString(const std::string& value) {
    StoredValue v;
    v.ValueKind = Kind::String;
    v.Text = value;
    return v;
}

StoredValue StoredValue::MakeWideString(std::u16string value) {
    StoredValue v;
    v.ValueKind = Kind::WideString;
    v.Wide = std::move(value);
    return v;
}

StoredValue StoredValue::MakeUtf8String(const std::string& value) {
    StoredValue v;
    v.ValueKind = Kind::Utf8String;
    v.Text = value;
    return v;
}

// Neither the kind nor the length is checked here, so the caller must pair them, such as
// Kind::Single with 4 bytes.
StoredValue StoredValue::MakeNumber(Kind kind, std::vector<std::uint8_t> bytes) {
    StoredValue v;
    v.ValueKind = kind;
    v.Bytes = std::move(bytes);
    return v;
}

StoredValue StoredValue::MakeIdentifier(const std::string& value) {
    StoredValue v;
    v.ValueKind = Kind::Identifier;
    v.Text = value;
    return v;
}

StoredValue StoredValue::MakeBoolean(bool value) {
    StoredValue v;
    v.ValueKind = value ? Kind::True : Kind::False;
    return v;
}

StoredValue StoredValue::MakeBinary(std::vector<std::uint8_t> bytes) {
    StoredValue v;
    v.ValueKind = Kind::Binary;
    v.Bytes = std::move(bytes);
    return v;
}

StoredValue StoredValue::MakeSet(std::vector<std::string> names) {
    StoredValue v;
    v.ValueKind = Kind::Set;
    v.Names = std::move(names);
    return v;
}

StoredValue StoredValue::MakeList(std::vector<StoredValue> elements) {
    StoredValue v;
    v.ValueKind = Kind::List;
    v.Elements = std::move(elements);
    return v;
}

StoredValue StoredValue::MakeCollection(std::vector<StoredProperties> items) {
    StoredValue v;
    v.ValueKind = Kind::Collection;
    v.Items = std::move(items);
    return v;
}

// Lists and collections compare recursively, element by element in order. Sets compare in order
// too, so [a, b] and [b, a] differ.
bool StoredValue::operator==(const StoredValue& other) const {
    // Kinds must match first: the same text held as String and as Utf8String is unequal, since the
    // two are stored differently.
    if (ValueKind != other.ValueKind) return false;
    switch (ValueKind) {
        case Kind::Null:
        case Kind::False:
        case Kind::True:
            return true;
        case Kind::Integer:
            return Integer == other.Integer;
        case Kind::String:
        case Kind::Utf8String:
        case Kind::Identifier:
            return Text == other.Text;
        case Kind::WideString:
            return Wide == other.Wide;
        case Kind::Binary:
        case Kind::Extended:
        case Kind::Single:
        case Kind::Double:
        case Kind::Currency:
        case Kind::Date:
            // Bytes are compared, not numbers: 0.0 and -0.0 differ, while a NaN equals another
            // with the same bytes.
            return Bytes == other.Bytes;
        case Kind::Set:
            return Names == other.Names;
        case Kind::List:
            return Elements == other.Elements;
        case Kind::Collection:
            return Items == other.Items;
    }
    // Every enumerator returns above; with no default case, a compiler can warn when a new kind is
    // left out.
    return false;
}

}  // namespace htmlpopup
