// Writes the steps of a stored form (StoredFormSink.h) as the text form that
// StoredFormText.h describes, to an output, as they come; every byte is handed
// over once the root object ends. It throws Exception for what the text form
// cannot express so that it reads back the same (see WriteTextForm); the bytes
// handed over until then are no form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StoredFormOutput.h"
#include "StoredFormSink.h"
#include "StoredValue.h"

namespace htmlpopup {

class TextFormWriter final : public StoredFormSink {
public:
    explicit TextFormWriter(StoredFormOutput& output) : out_(output) {}

    void BeginObject(const StoredObjectHeader& header) override;
    void EndProperties() override {}
    void EndObject() override;
    void Property(const std::string& name) override;
    void Value(const StoredValue& value) override;
    void BeginList() override;
    void EndList() override;
    void BeginCollection() override;
    void BeginItem() override;
    void EndItem() override;
    void EndCollection() override;

private:
    enum class Open { Object, List, Collection, Item };
    // What is open, and the indentation of the line it starts on: the line that
    // holds an object's keyword, a list's or collection's first character, an
    // item's "item".
    struct OpenPart {
        Open What;
        int Level;
    };

    [[noreturn]] static void Fail(const std::string& message);
    void Enter(Open what, int level);
    void Leave();

    void Indent(int level) { out_.PutRepeated(2 * static_cast<std::size_t>(level), ' '); }
    void NewLine(int level) {
        out_.Put('\n');
        Indent(level);
    }
    // Where a value starts: on a line of its own inside a list, else after its
    // property's " = "; gives the level of the line it starts on.
    int StartValue();
    // Ends the property's line after a value that is not inside a list.
    void EndValue();

    void WriteString(const std::u16string& text, int level);
    void WriteUtf8String(const std::string& text, int level);
    void WriteNumber(const StoredValue& value);
    void WriteBinary(const std::vector<std::uint8_t>& bytes, int level);
    void WriteSet(const std::vector<std::string>& names);

    StoredFormOutputBuffer out_;
    std::vector<OpenPart> open_;
    int depth_ = 0;          // the open objects, lists and collections
    int propertyLevel_ = 0;  // the indentation of the open property's line
    std::string property_;   // the open property's name, for messages
};

}  // namespace htmlpopup
