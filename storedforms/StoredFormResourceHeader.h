// The resource header that stands before a binary form in form files on disk (a
// 16-bit resource entry): the byte 0xFF and the resource type 10 (raw data) as a
// little-endian word, the resource name in capitals ending in a 0 byte, the
// memory flags 0x1030 as a word, and the size of the data that follows as a
// 32-bit little-endian number. The platform names a form's resource after the
// root object's class ("TFORM1").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace htmlpopup {

// True when `data` starts as a resource header does (the byte 0xFF).
bool StartsWithResourceHeader(const std::uint8_t* data, std::size_t size);

// Checks the header at the start of `data` and gives the offset of the data after
// it. Throws Exception("Stored form: resource header: ...") naming what is wrong:
// another resource type, a name without its end, a size that differs from what
// follows.
std::size_t SkipResourceHeader(const std::uint8_t* data, std::size_t size);

// The header for a form of `formSize` bytes, naming the resource `name` in
// capitals (ASCII letters; at most 63 bytes, as the platform keeps). Throws
// Exception for a name holding a 0 byte and for data beyond a 32-bit size.
std::vector<std::uint8_t> ResourceHeader(const std::string& name, std::size_t formSize);

// `form` with its header before it.
std::vector<std::uint8_t> WithResourceHeader(const std::string& name,
                                             const std::vector<std::uint8_t>& form);

}  // namespace htmlpopup
