// What an icon file (ICO, CUR) holds, read from its directory and the headers of
// its images without decoding them: where each image's bytes lie, whether they are
// a PNG, and the size Qt's icon reader decodes it at (the record's width and
// height, or where the record says 0 the bitmap header's; a PNG entry's own
// header). Records naming the same bytes as an earlier one are one entry: a
// directory of 65,535 records may name a single image.
#pragma once

#include <QByteArray>
#include <QSize>
#include <vector>

namespace htmlpopup {

struct IconEntry {
    int Record = 0;        // its first record: the image number of Qt's reader
    qsizetype Offset = 0;  // where its bytes start in the file
    qsizetype Length = 0;  // how many of them the file holds
    bool Png = false;
    QSize Size;  // empty when its image header is not within the bytes
};

// The distinct entries of the icon file `bytes`, in directory order, of the
// records within the bytes; none for bytes that are no icon file.
std::vector<IconEntry> ReadIconEntries(const QByteArray& bytes);

}  // namespace htmlpopup
