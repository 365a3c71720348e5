// A program of its own: it replaces the global allocator to record, while a
// reader runs, the largest single allocation (a count read from the data is
// checked before anything is allocated for it) and the most bytes allocated at
// once (what a read or a conversion holds, against the size of its input). Kept
// apart so the other tests keep the sanitizers' own allocator checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "Exception.h"
#include "StoredFormBinary.h"
#include "StoredFormConversion.h"
#include "StoredFormResourceHeader.h"
#include "StoredFormText.h"
#include "StoredFormTree.h"

namespace {
bool gWatchAllocations = false;
std::size_t gLargestAllocation = 0;
std::size_t gLiveBytes = 0;  // allocated and not yet freed, watched or not
std::size_t gPeakLiveBytes = 0;

// Each block starts with its size, so that a free knows how much it returns.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);

void* CountedAllocate(std::size_t size) {
    if (gWatchAllocations && size > gLargestAllocation) gLargestAllocation = size;
    auto* block = static_cast<unsigned char*>(std::malloc(kHeaderSize + size));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    gLiveBytes += size;
    if (gWatchAllocations && gLiveBytes > gPeakLiveBytes) gPeakLiveBytes = gLiveBytes;
    return block + kHeaderSize;
}

void CountedFree(void* p) noexcept {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kHeaderSize;
    gLiveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}

namespace htmlpopup {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes StreamWithValue(const Bytes& value) {
    const std::uint8_t header[] = {'T', 'P', 'F', '0', 1, 'T', 0, 1, 'V'};
    Bytes stream(std::begin(header), std::end(header));
    for (std::uint8_t byte : value) stream.push_back(byte);
    stream.push_back(0);  // end of the properties
    stream.push_back(0);  // end of the children
    return stream;
}

// The largest allocation made while `read` runs.
template <class Read>
std::size_t LargestAllocationIn(Read read) {
    gLargestAllocation = 0;
    gWatchAllocations = true;
    try {
        read();
    } catch (const Exception&) {
    }
    gWatchAllocations = false;
    return gLargestAllocation;
}

std::size_t LargestAllocationReading(const Bytes& stream) {
    return LargestAllocationIn([&] { ReadBinaryForm(stream); });
}

TEST(StoredFormAllocation, OversizedCountsFailBeforeAnythingIsAllocatedForThem) {
    for (std::uint8_t tag : {10, 12, 18, 20})
        EXPECT_LT(
            LargestAllocationReading(StreamWithValue({tag, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b'})),
            4096u)
            << int(tag);
}

TEST(StoredFormAllocation, TheWatchSeesWhatACountThatFitsAllocates) {
    Bytes fits = {10, 0x88, 0x13, 0, 0};
    fits.resize(fits.size() + 5000);
    EXPECT_GE(LargestAllocationReading(StreamWithValue(fits)), 5000u);
}

// A number's exponent is bounded before any power of ten is built for it, and the
// extremes of the 80-bit range need only a few kilobytes.
TEST(StoredFormAllocation, TextNumbersStaySmallWhateverTheirExponent) {
    const std::string numbers[] = {
        "1e999999999999", "1e-999999999999", std::string(1000, '9') + "e4000",
        "1.18e4932",      "3.6e-4951",       "1e-4940d",
        "9e18c",
    };
    for (const std::string& number : numbers) {
        const std::string text = "object T\n  V = " + number + "\nend\n";
        EXPECT_LT(LargestAllocationIn([&] { ReadTextForm(text); }), 16384u) << number;
    }
}

// The most bytes held at once while a step runs, beyond those held before it, and
// the message of the Exception it threw (empty when it threw none).
struct Held {
    std::size_t PeakBytes = 0;
    std::string Failure;
};

template <class Step>
Held HeldWhile(Step step) {
    const std::size_t before = gLiveBytes;
    gPeakLiveBytes = before;
    gWatchAllocations = true;
    Held held;
    try {
        step();
    } catch (const Exception& error) {
        held.Failure = error.Message();
    }
    gWatchAllocations = false;
    held.PeakBytes = gPeakLiveBytes - before;
    return held;
}

// Forms that spend the fewest bytes on each value: a list of `count` nils and
// `count` properties whose value is False, in the binary form and in the text's
// shortest spelling.
Bytes BinaryNilList(std::size_t count) {
    Bytes form = {'T', 'P', 'F', '0', 1, 'T', 0, 1, 'V', 1};
    form.insert(form.end(), count, 13);
    form.insert(form.end(), {0, 0, 0});
    return form;
}

Bytes BinaryProperties(std::size_t count) {
    Bytes form = {'T', 'P', 'F', '0', 1, 'T', 0};
    for (std::size_t i = 0; i < count; ++i) form.insert(form.end(), {1, 'V', 8});
    form.insert(form.end(), {0, 0});
    return form;
}

Bytes TextForm(const std::string& start, const std::string& repeated, std::size_t count,
               const std::string& end) {
    std::string text = start;
    for (std::size_t i = 0; i < count; ++i) text += repeated;
    text += end;
    return Bytes(text.begin(), text.end());
}

Bytes TextNilList(std::size_t count) {
    return TextForm("object T\n  V = (", "nil ", count, ")\nend\n");
}

Bytes TextProperties(std::size_t count) {
    return TextForm("object T\n", "V=False\n", count, "end\n");
}

std::string_view AsText(const Bytes& form) {
    return {reinterpret_cast<const char*>(form.data()), form.size()};
}

// Counts what it is given and keeps none of it, as a file would.
class CountingOutput final : public StoredFormOutput {
public:
    void Write(const char*, std::size_t size) override { Count += size; }
    std::size_t Count = 0;
};

constexpr std::size_t kBytesPerFormByte = 32;

// From one form to the other the form is never whole in memory: what the
// conversion holds stays far below 32 bytes for each byte of its input.
TEST(StoredFormAllocation, ConvertingHoldsLittleBesidesTheInput) {
    constexpr std::size_t kItems = 100000;
    constexpr std::size_t kSmallConstant = 1 << 20;
    struct Case {
        const char* Name;
        Bytes Form;
        StoredFormTarget Target;
    };
    const Case cases[] = {
        {"binary nils to text", BinaryNilList(kItems), StoredFormTarget::Text},
        {"binary properties to text", BinaryProperties(kItems), StoredFormTarget::Text},
        {"text nils to binary", TextNilList(kItems), StoredFormTarget::BinaryWithResourceHeader},
        {"text properties to binary", TextProperties(kItems), StoredFormTarget::Binary},
    };
    for (const Case& c : cases) {
        CountingOutput output;
        const Held held =
            HeldWhile([&] { ConvertStoredForm(c.Form.data(), c.Form.size(), c.Target, output); });
        EXPECT_EQ(held.Failure, "") << c.Name;
        EXPECT_LE(held.PeakBytes, kBytesPerFormByte * c.Form.size() + kSmallConstant) << c.Name;
        EXPECT_LE(held.PeakBytes, kSmallConstant) << c.Name;
        std::size_t expected = 0;
        if (c.Target == StoredFormTarget::Text)
            expected = WriteTextForm(ReadBinaryForm(c.Form)).size();
        else
            expected = WriteBinaryForm(ReadTextForm(AsText(c.Form))).size();
        if (c.Target == StoredFormTarget::BinaryWithResourceHeader)
            expected += ResourceHeader("T", expected).size();
        EXPECT_EQ(output.Count, expected) << c.Name;
    }
}

// Read into a tree, where every value takes a StoredValue, the forms above hold
// many times their size: reading stops with the cause before the tree takes more
// than 32 bytes for each byte of the form and 64 MB.
TEST(StoredFormAllocation, ReadingIntoATreeStopsAtItsBound) {
    struct Case {
        const char* Name;
        Bytes Form;
        bool Binary;
        bool Refused;
    };
    const Case cases[] = {
        {"1e5 binary nils", BinaryNilList(100000), true, false},
        {"1e6 binary nils", BinaryNilList(1000000), true, true},
        {"1e6 binary properties", BinaryProperties(1000000), true, true},
        {"1e6 text nils", TextNilList(1000000), false, true},
        {"1e6 text properties", TextProperties(1000000), false, true},
    };
    for (const Case& c : cases) {
        const Held held = HeldWhile([&] {
            if (c.Binary)
                ReadBinaryForm(c.Form);
            else
                ReadTextForm(AsText(c.Form));
        });
        EXPECT_LE(held.PeakBytes, StoredFormTreeMemoryLimit(c.Form.size())) << c.Name;
        EXPECT_EQ(StoredFormTreeMemoryLimit(c.Form.size()),
                  kBytesPerFormByte * c.Form.size() + (std::size_t{64} << 20));
        if (!c.Refused) {
            EXPECT_EQ(held.Failure, "") << c.Name;
            continue;
        }
        const std::string cause = "the form's objects and values would take more than " +
                                  std::to_string(StoredFormTreeMemoryLimit(c.Form.size())) +
                                  " bytes of memory (32 for each of its " +
                                  std::to_string(c.Form.size()) + " bytes, and 64 MB)";
        EXPECT_NE(held.Failure.find(cause), std::string::npos) << c.Name << ": " << held.Failure;
        EXPECT_EQ(held.Failure.rfind(c.Binary ? "Stored form: " : "Stored form: line ", 0), 0u)
            << held.Failure;
    }
}

}  // namespace
}  // namespace htmlpopup
