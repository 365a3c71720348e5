// A stored form turned from one form into the other (or written again in its own)
// without being held whole in memory: the reader's steps go straight to the
// writer, so the conversion holds no more than the deepest nesting and the largest
// single value, however many objects and values the form has. The input's form is
// told by its start, as LooksLikeBinaryForm says; anything else is read as text.
//
// The input is read twice: once to check all of it, read and written with the
// output only counted, and then to write it. So a form that the reader or the
// writer refuses sends nothing to the output, and a resource header can give the
// size of the form that follows it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "StoredFormOutput.h"

namespace htmlpopup {

enum class StoredFormTarget {
    Text,
    Binary,
    BinaryWithResourceHeader,  // named after the root object's class
};

// Throws Exception as the readers and writers do, before anything is written.
void ConvertStoredForm(const std::uint8_t* data, std::size_t size, StoredFormTarget target,
                       StoredFormOutput& output);

}  // namespace htmlpopup
