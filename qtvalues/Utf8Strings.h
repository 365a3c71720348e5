// UTF-8 texts of the renderer as Qt strings. They are decoded the renderer's
// way (TextEncoding): every byte that begins no well-formed sequence is a U+FFFD
// of its own, so Qt sees the characters the layout counted, and an offset in
// the Qt string can be taken back to the byte it came from.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "TextEncoding.h"

namespace htmlpopup {

// `text` decoded; with `byteOffsets`, also the byte offset in `text` of every
// UTF-16 unit of the result, and one more entry for its end (text.size()).
QString Utf8ToUnicode(std::string_view text, std::vector<size_t>* byteOffsets = nullptr);

// A text of the renderer in `encoding` as Unicode.
QString DecodeText(const std::string& text, TextEncoding encoding);

}  // namespace htmlpopup
