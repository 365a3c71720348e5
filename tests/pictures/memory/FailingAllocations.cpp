/*
 * Replaces the program's global operator new and delete so that requests above a size limit throw
 * std::bad_alloc on demand. The throwing and nothrow forms all go through two helpers, which check
 * the limit and then take memory from the C heap. A FailingAllocations object sets the limit for
 * its lifetime and puts the previous one back, so the objects must nest like scopes. The limit and
 * counters are shared by all threads.
 */
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Constant-initialized, so allocations made during static initialization already see "no limit":
// no size exceeds the maximum.
std::atomic<std::size_t> failOver{std::numeric_limits<std::size_t>::max()};
std::atomic<int> spared{0};
std::atomic<int> failed{0};

void* Allocate(std::size_t size) {
    // The size is tested first, so small requests use up no spare. With spared at 1, the first
    // large request sees 1 and passes, the second sees 0 and throws.
    if (size > failOver.load(std::memory_order_relaxed) && spared.fetch_sub(1) <= 0) {
        failed.fetch_add(1);
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    if (size > failOver.load(std::memory_order_relaxed) && spared.fetch_sub(1) <= 0) {
        failed.fetch_add(1);
        throw std::bad_alloc();
    }
    // aligned_alloc wants a multiple of the alignment: 100 bytes at alignment 64 become 128. The
    // limit above is compared with the unrounded size.
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Memory from malloc and aligned_alloc both goes back through free, so every delete form ignores
// size and alignment.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace htmlpopup::testing {

FailingAllocations::FailingAllocations(std::size_t bytes, int spare)
    : previousBytes_(failOver), previousSpared_(spared) {
    failed = 0;
    spared = spare;
    failOver = bytes;
}

FailingAllocations::~FailingAllocations() {
    // The failure count is left alone, so Failed() can still be read after the scope ends.
    failOver = previousBytes_;
    spared = previousSpared_;
}

int FailingAllocations::Failed() {
    return failed;
}

}  // namespace htmlpopup::testing
