// What the readers and writers of the stored form share about failing: every
// failure is an Exception whose message begins with "Stored form: ", and nesting
// (objects in objects, lists, collection items) is bounded, so that hostile input
// can neither exhaust the stack nor build a tree too deep to destroy safely.
#pragma once

#include <string>

#include "Exception.h"

namespace htmlpopup {

// The deepest nesting of objects, lists and collection items that is read or written.
constexpr int kStoredFormMaxDepth = 64;

[[noreturn]] inline void ThrowStoredFormError(const std::string& message) {
    throw Exception("Stored form: " + message);
}

// Counts one level of nesting for as long as it lives. Beyond the bound it calls
// `tooDeep`, which must throw (each reader says where, in its own terms).
class StoredFormDepth {
public:
    template <class TooDeep>
    StoredFormDepth(int& depth, TooDeep tooDeep) : depth_(depth) {
        if (depth_ >= kStoredFormMaxDepth) tooDeep();
        ++depth_;
    }
    ~StoredFormDepth() { --depth_; }
    StoredFormDepth(const StoredFormDepth&) = delete;
    StoredFormDepth& operator=(const StoredFormDepth&) = delete;

private:
    int& depth_;
};

// The message for nesting beyond the bound, without its location.
inline std::string StoredFormTooDeepMessage() {
    return "nesting deeper than " + std::to_string(kStoredFormMaxDepth) + " levels";
}

}  // namespace htmlpopup
