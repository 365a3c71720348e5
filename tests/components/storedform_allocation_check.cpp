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

// The largest allocation made while reading the stream.
std::size_t LargestAllocationReading(const Bytes& stream) {
    gLargestAllocation = 0;
    gWatchAllocations = true;
    try {
        ReadBinaryForm(stream);
    } catch (const Exception&) {
    }
    gWatchAllocations = false;
    return gLargestAllocation;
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

}  // namespace
}  // namespace htmlpopup
