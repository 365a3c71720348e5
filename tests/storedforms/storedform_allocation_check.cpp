// A program of its own: it replaces the global allocator to record the largest
// single allocation while a reader runs, showing that a count read from the data
// is checked before anything is allocated for it. Kept apart so the other tests
// keep the sanitizers' own allocator checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

#include "Exception.h"
#include "StoredFormBinary.h"
#include "StoredFormText.h"

namespace {
bool gWatchAllocations = false;
std::size_t gLargestAllocation = 0;

void* CountedAllocate(std::size_t size) {
    if (gWatchAllocations && size > gLargestAllocation) gLargestAllocation = size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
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

}  // namespace
}  // namespace htmlpopup
