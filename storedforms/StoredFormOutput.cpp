#include "StoredFormOutput.h"

namespace htmlpopup {

// A piece as large as a whole one goes straight through.
void StoredFormOutputBuffer::Put(const char* data, std::size_t size) {
    if (size >= kPieceSize) {
        Flush();
        output_.Write(data, size);
        return;
    }
    pending_.append(data, size);
    if (pending_.size() >= kPieceSize) Flush();
}

void StoredFormOutputBuffer::PutRepeated(std::size_t count, char c) {
    pending_.append(count, c);
    if (pending_.size() >= kPieceSize) Flush();
}

void StoredFormOutputBuffer::Flush() {
    if (pending_.empty()) return;
    output_.Write(pending_.data(), pending_.size());
    pending_.clear();
}

}  // namespace htmlpopup
