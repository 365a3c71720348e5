/*
 * Builds and checks the header in front of a binary form. Reading walks past the variable-length
 * name to find the fixed fields, then requires the stored size to match exactly what remains.
 * Writing lays out the same fields in the same order.
 */
#include "StoredFormResourceHeader.h"

#include <cstring>
#include <limits>

#include "StoredFormError.h"

namespace htmlpopup {

namespace {

constexpr std::uint8_t kHeaderStart = 0xFF;
constexpr std::uint16_t kRawDataType = 10;
constexpr std::uint16_t kMemoryFlags = 0x1030;
constexpr std::size_t kMaxNameLength = 63;

[[noreturn]] void Fail(const std::string& message) {
    ThrowStoredFormError("resource header: " + message);
}

// Starts from the highest byte, so 0A 00 gives 10. A count above 4 would not fit the result.
std::uint32_t LittleEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int k = count - 1; k >= 0; --k) value = (value << 8) | bytes[k];
    return value;
}

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int count) {
    for (int k = 0; k < count; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

}  // namespace

bool StartsWithResourceHeader(const std::uint8_t* data, std::size_t size) {
    return size > 0 && data[0] == kHeaderStart;
}

// Does not look at the first byte itself; StartsWithResourceHeader tests that. The memory flags
// are skipped unchecked.
std::size_t SkipResourceHeader(const std::uint8_t* data, std::size_t size) {
    if (size < 3) Fail("unexpected end of data at byte " + std::to_string(size));
    const std::uint32_t type = LittleEndian(data + 1, 2);
    if (type != kRawDataType)
        Fail("the resource type at byte 1 is " + std::to_string(type) + ", not 10 (raw data)");
    // The search stays within the data; with exactly 3 bytes it covers nothing and the name counts
    // as unterminated.
    const auto* nameEnd = static_cast<const std::uint8_t*>(std::memchr(data + 3, 0, size - 3));
    if (!nameEnd) Fail("the resource name at byte 3 has no terminating 0 byte");
    const std::size_t flagsAt = static_cast<std::size_t>(nameEnd - data) + 1;
    // Two bytes of flags and four of size follow the name. For TFORM1 the name's 0 is at byte 9,
    // the flags at 10, the size at 12 and the data at 16.
    const std::size_t dataAt = flagsAt + 6;
    // Must come before the size is read and before `size - dataAt`, which is unsigned and would
    // wrap.
    if (dataAt > size) Fail("unexpected end of data at byte " + std::to_string(size));
    const std::uint32_t declared = LittleEndian(data + flagsAt + 2, 4);
    if (declared != size - dataAt)
        Fail("the data size at byte " + std::to_string(flagsAt + 2) + " is " +
             std::to_string(declared) + " bytes, but " + std::to_string(size - dataAt) +
             " bytes follow");
    return dataAt;
}

std::vector<std::uint8_t> ResourceHeader(const std::string& name, std::size_t formSize) {
    // A 0 inside the name would end it early, and the reader would take the rest of it for flags
    // and size.
    if (name.find('\0') != std::string::npos)
        ThrowStoredFormError("cannot write a resource header: the name holds a 0 byte");
    if (formSize > std::numeric_limits<std::uint32_t>::max())
        ThrowStoredFormError("cannot write a resource header: " + std::to_string(formSize) +
                             " bytes of data are more than a 32-bit size");
    std::vector<std::uint8_t> out = {kHeaderStart};
    AppendLittleEndian(out, kRawDataType, 2);
    // Names are cut to 63 bytes, not refused. Only a to z change, whatever the locale; other bytes
    // are kept as they are.
    for (char c : name.substr(0, kMaxNameLength))
        out.push_back(static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    out.push_back(0);
    AppendLittleEndian(out, kMemoryFlags, 2);
    AppendLittleEndian(out, static_cast<std::uint32_t>(formSize), 4);
    return out;
}

std::vector<std::uint8_t> WithResourceHeader(const std::string& name,
                                             const std::vector<std::uint8_t>& form) {
    std::vector<std::uint8_t> out = ResourceHeader(name, form.size());
    out.insert(out.end(), form.begin(), form.end());
    return out;
}

}  // namespace htmlpopup
