/*
 * Runs the same conversion twice over the input, first into a counter and then into the real
 * output. The first pass brings out any refusal by the reader or writer and yields the root class
 * name and byte count that a resource header needs before the form itself.
 */
#include "StoredFormConversion.h"

#include <string>
#include <string_view>
#include <vector>

#include "StoredFormBinary.h"
#include "StoredFormBinaryWriter.h"
#include "StoredFormError.h"
#include "StoredFormResourceHeader.h"
#include "StoredFormText.h"
#include "StoredFormTextWriter.h"

namespace htmlpopup {

namespace {

// Keeps nothing of what it is given but its size.
class CountingOutput final : public StoredFormOutput {
public:
    void Write(const char*, std::size_t size) override { count_ += size; }
    std::size_t Count() const { return count_; }

private:
    std::size_t count_ = 0;
};

// Both branches drive the same sink, so the writer need not know which form the input had.
void ReadEitherForm(const std::uint8_t* data, std::size_t size, StoredFormSink& sink) {
    if (LooksLikeBinaryForm(data, size)) return ReadBinaryForm(data, size, sink);
    ReadTextForm(std::string_view(reinterpret_cast<const char*>(data), size), sink);
}

// Writes the form in the target's form, without a header; gives the root
// object's class of a binary form.
std::string WriteForm(const std::uint8_t* data, std::size_t size, StoredFormTarget target,
                      StoredFormOutput& output) {
    if (target == StoredFormTarget::Text) {
        TextFormWriter writer(output);
        ReadEitherForm(data, size, writer);
        return {};
    }
    BinaryFormWriter writer(output);
    ReadEitherForm(data, size, writer);
    return writer.RootClassName();
}

}  // namespace

void ConvertStoredForm(const std::uint8_t* data, std::size_t size, StoredFormTarget target,
                       StoredFormOutput& output) {
    // A null pointer with size 0 passes here and is read as empty text.
    if (data == nullptr && size != 0) ThrowStoredFormError("no data");
    CountingOutput counted;
    // The count is complete because the binary writer flushes when the root object ends. Each pass
    // builds its own writer, so no nesting or pending bytes carry over.
    const std::string rootClassName = WriteForm(data, size, target, counted);
    if (target == StoredFormTarget::BinaryWithResourceHeader) {
        const std::vector<std::uint8_t> header = ResourceHeader(rootClassName, counted.Count());
        output.Write(reinterpret_cast<const char*>(header.data()), header.size());
    }
    WriteForm(data, size, target, output);
}

}  // namespace htmlpopup
