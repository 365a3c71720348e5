// Writes the steps of a stored form (StoredFormSink.h) as the binary form that
// StoredFormBinary.h describes, to an output, as they come: the signature first,
// and every byte handed over once the root object ends. It throws Exception for
// what the binary reader could not read back (see WriteBinaryForm); the bytes
// handed over until then are no form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "StoredFormOutput.h"
#include "StoredFormSink.h"
#include "StoredValue.h"

namespace htmlpopup {

class BinaryFormWriter final : public StoredFormSink {
public:
    explicit BinaryFormWriter(StoredFormOutput& output);

    // The root object's class, which names a form's resource.
    const std::string& RootClassName() const { return rootClassName_; }

    void BeginObject(const StoredObjectHeader& header) override;
    void EndProperties() override { WriteByte(0); }
    void EndObject() override;
    void Property(const std::string& name) override;
    void Value(const StoredValue& value) override;
    void BeginList() override;
    void EndList() override;
    void BeginCollection() override;
    void BeginItem() override;
    void EndItem() override { WriteByte(0); }
    void EndCollection() override;

private:
    enum class Open { Object, List, Collection };

    [[noreturn]] static void Fail(const std::string& message);
    void Enter(Open what);
    void Leave();
    bool InList() const { return !open_.empty() && open_.back() == Open::List; }

    void WriteByte(std::uint8_t byte) { out_.Put(static_cast<char>(byte)); }
    void WriteLittleEndian(std::uint64_t value, int width);
    void WriteBytes(const void* bytes, std::size_t count);
    void WriteCount(std::size_t count, const std::string& what);
    void WriteShortString(const std::string& text, const std::string& what);
    void WriteName(const std::string& name, const std::string& what);
    void WriteInteger(std::int64_t value);
    void WriteString(const std::string& text);
    void WriteNumber(std::uint8_t tag, const StoredValue& value);

    StoredFormOutputBuffer out_;
    std::vector<Open> open_;  // nesting: the open objects, lists and collections
    std::string rootClassName_;
};

}  // namespace htmlpopup
