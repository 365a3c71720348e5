// A guard to run before Qt decodes image bytes that come from outside the
// program. A PNG file is a row of chunks, each starting with the length of its
// data; the PNG reader allocates and clears that length before it reads the data,
// so a file of a few hundred bytes whose last chunk claims 2 GB costs 2 GB of
// memory and seconds of the painting thread before the read fails. Such a file
// never decodes (the data is not there), so it is refused before the reader
// sees it. The same holds for a PNG image inside an icon file.
#pragma once

#include <cstddef>

namespace htmlpopup {

// False when a PNG at the start of the bytes, or one an icon file (ICO, CUR) holds
// as an entry, has a chunk claiming more data than the bytes hold after its
// header; true otherwise, also for bytes that are no PNG and no icon at all. A
// missing checksum after the last chunk is allowed, as the reader allows it.
bool PngChunksFit(const unsigned char* bytes, std::size_t size);

}  // namespace htmlpopup
