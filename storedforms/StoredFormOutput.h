// Where a writer's bytes go: a string or byte vector in memory, a file, or
// nowhere but a count (a check that writes nothing). A writer hands them over in
// pieces of about 64 KB as it goes, so a form written to a file is never whole in
// memory.
#pragma once

#include <cstddef>
#include <string>

namespace htmlpopup {

class StoredFormOutput {
public:
    virtual ~StoredFormOutput() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
};

// A writer's bytes on their way to an output, kept until they fill a piece.
class StoredFormOutputBuffer {
public:
    explicit StoredFormOutputBuffer(StoredFormOutput& output) : output_(output) {}

    void Put(char c) {
        pending_ += c;
        if (pending_.size() >= kPieceSize) Flush();
    }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    void Put(const char* data, std::size_t size);
    void PutRepeated(std::size_t count, char c);
    // Hands over what is pending.
    void Flush();

private:
    static constexpr std::size_t kPieceSize = 64 * 1024;

    StoredFormOutput& output_;
    std::string pending_;
};

}  // namespace htmlpopup
