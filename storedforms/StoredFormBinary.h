// The binary stored form of components, as form resources hold it: the signature
// "TPF0", then the root object; form files on disk put a resource header before it
// (StoredFormResourceHeader.h). An object is an optional flags byte (0xF0 and the
// flags inherited 1, position 2, inline 4; with the position flag an integer
// follows), its class name and its name (short strings: a length byte and the
// bytes), its properties up to a 0 byte and its child objects up to a 0 byte; a
// property is its dotted name and a tagged value.
//
// The reader accepts every value kind, in each of its encodings (8/16/32/64-bit
// integers; short, long, wide and UTF-8 strings; the five number kinds; nil and
// Null), and rejects with an Exception naming the cause what the model cannot hold
// (ordered collection items) and every malformed or truncated stream. It never
// reads past the end, never allocates more for a value than the data can fill and
// nests at most kStoredFormMaxDepth levels. Read whole, a form whose objects and
// values would take more memory than StoredFormTreeMemoryLimit gives for its size
// (StoredFormTree.h) is refused too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "StoredFormBinaryLayout.h"
#include "StoredFormSink.h"
#include "StoredValue.h"

namespace htmlpopup {

// Writes `root` with the signature. Integers take the smallest tag that holds them,
// Windows-1252 strings a short string up to 255 bytes and a long one beyond; wide
// and UTF-8 strings and numbers keep their own tags. A property's Null is nil when
// it was stored so (StoredValue::StoredAsNil); inside a list, where a 0 would end
// the list, every Null is nil, and reads back as a plain Null. Throws Exception
// for what the form cannot express: an empty class name or property name, a name
// longer than 255 bytes (class names: 239, since longer would read as object
// flags), an empty set element, or nesting beyond kStoredFormMaxDepth.
std::vector<std::uint8_t> WriteBinaryForm(const StoredObject& root);

// Reads a whole stream: an optional resource header, the signature, one root
// object, nothing after it.
StoredObject ReadBinaryForm(const std::uint8_t* data, std::size_t size);
StoredObject ReadBinaryForm(const std::vector<std::uint8_t>& data);
// The same, telling `sink` the form's steps as they are read; a failure can come
// after the sink has been told the steps before it.
void ReadBinaryForm(const std::uint8_t* data, std::size_t size, StoredFormSink& sink);

// True when `data` begins as a binary form does: with the signature "TPF0" or with a
// resource header's 0xFF (but not with FF FE, the byte-order mark of UTF-16 text).
bool LooksLikeBinaryForm(const std::uint8_t* data, std::size_t size);

}  // namespace htmlpopup
