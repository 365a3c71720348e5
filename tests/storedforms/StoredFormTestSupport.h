// What the stored-form tests share: short builders for values, properties and
// objects, a stream with one property "V" around given value bytes, the message
// of a reader's or writer's Exception, and printers that show values and objects
// as the text form spells them when a check fails.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Exception.h"
#include "StoredFormText.h"
#include "StoredValue.h"

namespace htmlpopup {

using Bytes = std::vector<std::uint8_t>;

inline StoredProperty Prop(const std::string& name, StoredValue value) {
    return {name, std::move(value)};
}
inline StoredValue Int(std::int64_t v) {
    return StoredValue::MakeInteger(v);
}
inline StoredValue Str(const std::string& v) {
    return StoredValue::MakeString(v);
}
inline StoredValue Wide(const std::u16string& v) {
    return StoredValue::MakeWideString(v);
}
inline StoredValue Ident(const std::string& v) {
    return StoredValue::MakeIdentifier(v);
}

inline StoredObject Object(const std::string& name, const std::string& className,
                           StoredProperties properties, std::vector<StoredObject> children = {}) {
    StoredObject object;
    object.ClassName = className;
    object.Name = name;
    object.Properties = std::move(properties);
    object.Children = std::move(children);
    return object;
}

// One property "V" whose value bytes are given; the value tag is at byte 9.
inline Bytes StreamWithValue(const Bytes& value) {
    Bytes stream = {'T', 'P', 'F', '0', 1, 'T', 0, 1, 'V'};
    stream.insert(stream.end(), value.begin(), value.end());
    stream.push_back(0);  // end of the properties
    stream.push_back(0);  // end of the children
    return stream;
}

// Runs `step` and gives the message of the Exception it must throw.
template <class Step>
std::string FailureOf(Step step) {
    try {
        step();
    } catch (const Exception& error) {
        return error.Message();
    }
    return "(no exception)";
}

inline void PrintTo(const StoredObject& object, std::ostream* out) {
    try {
        *out << "\n" << WriteTextForm(object);
    } catch (const Exception& error) {
        *out << "(an object the text form cannot show: " << error.Message() << ")";
    }
}

inline void PrintTo(const StoredValue& value, std::ostream* out) {
    *out << "(kind " << static_cast<int>(value.ValueKind) << ")";
    PrintTo(Object("", "T", {Prop("V", value)}), out);
}

}  // namespace htmlpopup
