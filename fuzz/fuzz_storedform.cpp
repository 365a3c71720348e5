// The stored-form readers on any bytes: the binary reader (ReadBinaryForm), on
// the input as it is and behind a resource header, and the text reader
// (ReadTextForm), on the input as it is and behind the UTF-8 byte-order mark. A
// malformed stream is the readers' documented Exception; anything else is a
// finding. What a reader accepts must keep the forms' promises:
// - written as binary (when the writer can express it) and read back, it is the
//   same object, with a resource header before it too;
// - written as text, it reads back, and written again gives the same text (the
//   text may take a string of another kind with the same characters);
// - applied to a component, every string arrives as Windows-1252, and a loss is
//   reported for a property only when its strings held a wide or UTF-8 string.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Component.h"
#include "Exception.h"
#include "StoredFormApply.h"
#include "StoredFormBinary.h"
#include "StoredFormResourceHeader.h"
#include "StoredFormText.h"

namespace {

using htmlpopup::StoredObject;
using htmlpopup::StoredValue;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_storedform: %s\n", what);
    std::abort();
}

// The result of a reader or writer, or nothing when it refused with its Exception.
template <class Step>
auto Accepted(Step step) -> std::optional<decltype(step())> {
    try {
        return step();
    } catch (const htmlpopup::Exception&) {
        return std::nullopt;
    }
}

bool HoldsOnlyWindows1252Strings(const StoredValue& value) {
    if (value.IsUnicodeString()) return false;
    for (const StoredValue& element : value.Elements)
        if (!HoldsOnlyWindows1252Strings(element)) return false;
    for (const htmlpopup::StoredProperties& item : value.Items)
        for (const htmlpopup::StoredProperty& property : item)
            if (!HoldsOnlyWindows1252Strings(property.Value)) return false;
    return true;
}

// Takes every property, as a component of Windows-1252 properties would.
class Receiver : public htmlpopup::TPersistent {
public:
    bool ReadProperty(const std::string&, const StoredValue& value) override {
        Require(HoldsOnlyWindows1252Strings(value), "a Unicode string reached a property");
        return true;
    }
};

void CheckApplying(const StoredObject& object) {
    Receiver receiver;
    htmlpopup::ApplyProperties(receiver, object.Properties, nullptr, object.Name,
                               [&](const htmlpopup::StoredStringLoss& loss) {
                                   Require(loss.Count > 0 && !loss.Characters.empty(),
                                           "an empty loss was reported");
                                   Require(!loss.Message().empty(), "a loss without a message");
                               });
    for (const StoredObject& child : object.Children) CheckApplying(child);
}

void CheckRoundTrips(const StoredObject& object) {
    if (auto binary = Accepted([&] { return htmlpopup::WriteBinaryForm(object); })) {
        Require(htmlpopup::ReadBinaryForm(*binary) == object, "binary round trip changed it");
        if (auto onDisk =
                Accepted([&] { return htmlpopup::WithResourceHeader(object.ClassName, *binary); }))
            Require(htmlpopup::ReadBinaryForm(*onDisk) == object, "the resource header changed it");
    }
    if (auto text = Accepted([&] { return htmlpopup::WriteTextForm(object); })) {
        const auto again = Accepted([&] { return htmlpopup::ReadTextForm(*text); });
        Require(again.has_value(), "the text writer wrote what the reader refuses");
        Require(htmlpopup::WriteTextForm(*again) == *text, "text round trip changed it");
    }
    CheckApplying(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto object = Accepted([&] { return htmlpopup::ReadBinaryForm(data, size); }))
        CheckRoundTrips(*object);
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (auto onDisk = Accepted([&] { return htmlpopup::WithResourceHeader("T", bytes); }))
        if (auto object = Accepted([&] { return htmlpopup::ReadBinaryForm(*onDisk); }))
            CheckRoundTrips(*object);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto object = Accepted([&] { return htmlpopup::ReadTextForm(text); }))
        CheckRoundTrips(*object);
    if (auto object = Accepted([&] { return htmlpopup::ReadTextForm("\xEF\xBB\xBF" + text); }))
        CheckRoundTrips(*object);
    return 0;
}
