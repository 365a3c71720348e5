// The stored-form readers on any bytes: the binary reader (ReadBinaryForm), on
// the input as it is and behind a resource header, and the text reader
// (ReadTextForm), on the input as it is and behind the UTF-8 byte-order mark. A
// malformed stream is the readers' documented Exception; anything else is a
// finding. What a reader accepts must keep the forms' promises:
// - written as binary (when the writer can express it) and read back, it is the
//   same object, with a resource header before it too;
// - written as text, it reads back, and written again gives the same text (the
//   text may take a string of another kind with the same characters);
// - holding no wide or UTF-8 string and no object both inherited and inline, it
//   goes through the text and back to the same binary bytes;
// - applied to a component, every string arrives as Windows-1252, and a loss is
//   reported for a property only when its strings held a wide or UTF-8 string.
// And the conversion that goes step by step from one form to the other
// (ConvertStoredForm) takes what reading whole and writing takes, and gives the
// same bytes.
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
#include "StoredFormConversion.h"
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

// True when the text keeps all of `object`: no wide or UTF-8 string (the text may
// give another kind) and no object both inherited and inline (the text says only
// "inherited").
bool TextKeepsAllOf(const StoredObject& object) {
    if (object.Inherited && object.Inline) return false;
    for (const htmlpopup::StoredProperty& property : object.Properties)
        if (!HoldsOnlyWindows1252Strings(property.Value)) return false;
    for (const StoredObject& child : object.Children)
        if (!TextKeepsAllOf(child)) return false;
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
        if (auto binary = Accepted([&] { return htmlpopup::WriteBinaryForm(object); }))
            if (TextKeepsAllOf(object))
                Require(htmlpopup::WriteBinaryForm(*again) == *binary,
                        "binary through the text changed its bytes");
    }
    CheckApplying(object);
}

class KeptOutput final : public htmlpopup::StoredFormOutput {
public:
    void Write(const char* data, std::size_t size) override { Kept.append(data, size); }
    std::string Kept;
};

// What reading whole and writing gives for the conversion's input and target.
std::optional<std::string> ReadAndWritten(const std::uint8_t* data, std::size_t size,
                                          htmlpopup::StoredFormTarget target) {
    using htmlpopup::StoredFormTarget;
    return Accepted([&] {
        const StoredObject object =
            htmlpopup::LooksLikeBinaryForm(data, size)
                ? htmlpopup::ReadBinaryForm(data, size)
                : htmlpopup::ReadTextForm(std::string(reinterpret_cast<const char*>(data), size));
        if (target == StoredFormTarget::Text) return htmlpopup::WriteTextForm(object);
        std::vector<std::uint8_t> binary = htmlpopup::WriteBinaryForm(object);
        if (target == StoredFormTarget::BinaryWithResourceHeader)
            binary = htmlpopup::WithResourceHeader(object.ClassName, binary);
        return std::string(binary.begin(), binary.end());
    });
}

void CheckConversion(const std::uint8_t* data, std::size_t size) {
    using htmlpopup::StoredFormTarget;
    for (StoredFormTarget target : {StoredFormTarget::Text, StoredFormTarget::Binary,
                                    StoredFormTarget::BinaryWithResourceHeader}) {
        KeptOutput output;
        const bool converted = Accepted([&] {
                                   htmlpopup::ConvertStoredForm(data, size, target, output);
                                   return true;
                               }).has_value();
        const std::optional<std::string> expected = ReadAndWritten(data, size, target);
        Require(converted == expected.has_value(), "the conversion and the tree disagree");
        Require(converted ? output.Kept == *expected : output.Kept.empty(),
                converted ? "the conversion wrote other bytes" : "a failed conversion wrote");
    }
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
    CheckConversion(data, size);
    return 0;
}
