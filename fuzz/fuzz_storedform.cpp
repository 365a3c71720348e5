// The stored-form readers on any bytes: the binary reader (ReadBinaryForm) and
// the text reader (ReadTextForm). A malformed stream is the readers' documented
// Exception; anything else is a finding. What a reader accepts must also survive
// a round trip: written again (when the writer can express it) and read back, it
// is the same object.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Exception.h"
#include "FuzzInput.h"
#include "StoredFormBinary.h"
#include "StoredFormText.h"

namespace {

using htmlpopup::StoredObject;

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

void CheckRoundTrips(const StoredObject& object) {
    if (auto binary = Accepted([&] { return htmlpopup::WriteBinaryForm(object); }))
        Require(htmlpopup::ReadBinaryForm(*binary) == object, "binary round trip changed it");
    if (auto text = Accepted([&] { return htmlpopup::WriteTextForm(object); }))
        Require(htmlpopup::ReadTextForm(*text) == object, "text round trip changed it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto object = Accepted([&] { return htmlpopup::ReadBinaryForm(data, size); }))
        CheckRoundTrips(*object);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto object = Accepted([&] { return htmlpopup::ReadTextForm(text); }))
        CheckRoundTrips(*object);
    return 0;
}
