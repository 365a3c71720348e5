// Makes allocations fail as they fail when memory runs out, for the tests of what
// a picture does then. The test program's operator new and delete are replaced:
// while a FailingAllocations lives, every allocation through operator new of more
// than a given size throws std::bad_alloc (after a given number of them has
// succeeded), until it goes and the one before it holds again. Bitmaps, the decoder's and the image
// list's buffers come from operator new; Qt's images and byte arrays come from malloc and do not
// fail.
#pragma once

#include <cstddef>

namespace htmlpopup::testing {

class FailingAllocations {
public:
    // Allocations of more than `bytes` fail, but for the first `spared` of them.
    explicit FailingAllocations(std::size_t bytes, int spared = 0);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // How many allocations failed meanwhile.
    static int Failed();

private:
    std::size_t previousBytes_;
    int previousSpared_;
};

}  // namespace htmlpopup::testing
