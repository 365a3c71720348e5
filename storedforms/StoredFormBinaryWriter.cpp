/*
 * Turns the steps of a form into binary bytes as they arrive, without building a tree. Each step
 * appends tags, lengths and raw bytes to a buffer, which passes them on in pieces and is emptied
 * when the outermost open level closes. A stack of the open objects, lists and collections bounds
 * the nesting and decides how a Null is written. The steps must come in the order the sink
 * interface gives, since the closing 0 bytes are written as told and not checked against that
 * order.
 */
#include "StoredFormBinaryWriter.h"

#include <limits>

#include "StoredFloat.h"
#include "StoredFormBinaryLayout.h"
#include "StoredFormError.h"
#include "StoredFormTree.h"

namespace htmlpopup {

namespace {

using Kind = StoredValue::Kind;

std::uint8_t TagByte(StoredValueTag tag) {
    return static_cast<std::uint8_t>(tag);
}

}  // namespace

// The signature goes out at construction, so one writer serves one form.
BinaryFormWriter::BinaryFormWriter(StoredFormOutput& output) : out_(output) {
    WriteBytes(kStoredFormSignature, sizeof kStoredFormSignature);
}

void BinaryFormWriter::Fail(const std::string& message) {
    ThrowStoredFormError("cannot write " + message);
}

// Callers enter a level before writing its first byte, so with 64 levels open the next one throws
// with nothing of it written.
void BinaryFormWriter::Enter(Open what) {
    if (open_.size() >= static_cast<std::size_t>(kStoredFormMaxDepth))
        Fail(StoredFormTooDeepMessage());
    open_.push_back(what);
}

void BinaryFormWriter::Leave() {
    open_.pop_back();
    // Delivers the tail of the form: without this flush, the bytes still pending below a full
    // piece would never reach the output. The pop before it needs a matching Enter.
    if (open_.empty()) out_.Flush();
}

// Sends the low `width` bytes, lowest first: 300 with a width of 2 goes as 2C 01.
void BinaryFormWriter::WriteLittleEndian(std::uint64_t value, int width) {
    for (int k = 0; k < width; ++k) WriteByte(static_cast<std::uint8_t>(value >> (8 * k)));
}

void BinaryFormWriter::WriteBytes(const void* bytes, std::size_t count) {
    out_.Put(static_cast<const char*>(bytes), count);
}

void BinaryFormWriter::WriteCount(std::size_t count, const std::string& what) {
    if (count > std::numeric_limits<std::uint32_t>::max())
        Fail(what + " of " + std::to_string(count) + " bytes (more than a 32-bit count)");
    WriteLittleEndian(count, 4);
}

void BinaryFormWriter::WriteShortString(const std::string& text, const std::string& what) {
    // The length has a single byte: 256 would be stored as 0, and the text would then be read as
    // whatever should follow it.
    if (text.size() > 255) Fail(what + " '" + text.substr(0, 32) + "...' longer than 255 bytes");
    WriteByte(static_cast<std::uint8_t>(text.size()));
    WriteBytes(text.data(), text.size());
}

// An empty name would be a lone 0 byte, the same byte that ends a property list or a set.
void BinaryFormWriter::WriteName(const std::string& name, const std::string& what) {
    if (name.empty()) Fail("an empty " + what);
    WriteShortString(name, what);
}

void BinaryFormWriter::BeginObject(const StoredObjectHeader& header) {
    Enter(Open::Object);
    // Checked whether or not a flags byte precedes the name: 240 is 0xF0, the lowest value that
    // reads as flags.
    if (header.ClassName.size() >= kObjectFlagsPrefix)
        Fail("class name '" + header.ClassName.substr(0, 32) + "...' of 240 bytes or more");
    const std::uint8_t flags = (header.Inherited ? kInheritedObjectFlag : 0) |
                               (header.Position ? kPositionObjectFlag : 0) |
                               (header.Inline ? kInlineObjectFlag : 0);
    // Inherited with a position gives 1 | 2, so the byte F3. With no flag set the byte is left out
    // and the class name's length comes first.
    if (flags != 0) WriteByte(kObjectFlagsPrefix | flags);
    if (header.Position) WriteInteger(*header.Position);
    WriteName(header.ClassName, "class name");
    WriteShortString(header.Name, "object name");
    // Enter has already pushed this object, so a size of 1 means the root.
    if (open_.size() == 1) rootClassName_ = header.ClassName;
}

void BinaryFormWriter::EndObject() {
    WriteByte(0);
    Leave();
}

void BinaryFormWriter::Property(const std::string& name) {
    WriteName(name, "property name");
}

// Also writes an object's position, which therefore carries its own tag. The conversion to
// unsigned keeps the two's complement low bytes: -2 goes as tag 2 and FE, while 200 is above 127
// and goes as tag 3 and C8 00.
void BinaryFormWriter::WriteInteger(std::int64_t value) {
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteByte(TagByte(StoredValueTag::Int8));
        WriteLittleEndian(static_cast<std::uint64_t>(value), 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteByte(TagByte(StoredValueTag::Int16));
        WriteLittleEndian(static_cast<std::uint64_t>(value), 2);
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteByte(TagByte(StoredValueTag::Int32));
        WriteLittleEndian(static_cast<std::uint64_t>(value), 4);
    } else {
        WriteByte(TagByte(StoredValueTag::Int64));
        WriteLittleEndian(static_cast<std::uint64_t>(value), 8);
    }
}

void BinaryFormWriter::WriteString(const std::string& text) {
    if (text.size() <= 255) {
        WriteByte(TagByte(StoredValueTag::String));
        WriteShortString(text, "string");
    } else {
        WriteByte(TagByte(StoredValueTag::LString));
        WriteCount(text.size(), "string");
        WriteBytes(text.data(), text.size());
    }
}

// A Null inside a list is written as nil: a 0 there would end the list.
void BinaryFormWriter::Value(const StoredValue& value) {
    switch (value.ValueKind) {
        case Kind::Null:
            // InList looks at the innermost open level only. Since BeginItem pushes nothing, a
            // property of a collection item sees the collection there, and its Null follows
            // StoredAsNil.
            return WriteByte(TagByte(InList() || value.StoredAsNil ? StoredValueTag::Nil
                                                                   : StoredValueTag::Null));
        case Kind::Integer:
            return WriteInteger(value.Integer);
        case Kind::String:
            return WriteString(value.Text);
        case Kind::WideString:
            WriteByte(TagByte(StoredValueTag::WString));
            // Counts 16-bit units, not bytes: two units give a count of 2 and then four bytes.
            WriteCount(value.Wide.size(), "wide string");
            for (char16_t unit : value.Wide) WriteLittleEndian(unit, 2);
            return;
        case Kind::Utf8String:
            WriteByte(TagByte(StoredValueTag::Utf8String));
            WriteCount(value.Text.size(), "UTF-8 string");
            return WriteBytes(value.Text.data(), value.Text.size());
        case Kind::Extended:
            return WriteNumber(TagByte(StoredValueTag::Extended), value);
        case Kind::Single:
            return WriteNumber(TagByte(StoredValueTag::Single), value);
        case Kind::Double:
            return WriteNumber(TagByte(StoredValueTag::Double), value);
        case Kind::Currency:
            return WriteNumber(TagByte(StoredValueTag::Currency), value);
        case Kind::Date:
            return WriteNumber(TagByte(StoredValueTag::Date), value);
        case Kind::Identifier:
            WriteByte(TagByte(StoredValueTag::Ident));
            return WriteShortString(value.Text, "identifier");
        case Kind::False:
            return WriteByte(TagByte(StoredValueTag::False));
        case Kind::True:
            return WriteByte(TagByte(StoredValueTag::True));
        case Kind::Binary:
            WriteByte(TagByte(StoredValueTag::Binary));
            WriteCount(value.Bytes.size(), "binary value");
            return WriteBytes(value.Bytes.data(), value.Bytes.size());
        case Kind::Set:
            WriteByte(TagByte(StoredValueTag::Set));
            for (const std::string& name : value.Names) WriteName(name, "set element");
            return WriteByte(0);
        case Kind::List:
        case Kind::Collection:
            // Given whole, these come back to this writer as steps, so the depth bound and the
            // closing 0 bytes are handled in one place.
            return SendStoredValue(value, *this);
    }
}

void BinaryFormWriter::WriteNumber(std::uint8_t tag, const StoredValue& value) {
    const std::size_t size = StoredNumberSize(value.ValueKind);
    // The stream holds no length for a number, so bytes of another size would shift everything
    // after them.
    if (value.Bytes.size() != size)
        Fail("a " + StoredNumberKindName(value.ValueKind) + " value of " +
             std::to_string(value.Bytes.size()) + " bytes");
    WriteByte(tag);
    WriteBytes(value.Bytes.data(), size);
}

void BinaryFormWriter::BeginList() {
    Enter(Open::List);
    WriteByte(TagByte(StoredValueTag::List));
}

void BinaryFormWriter::EndList() {
    WriteByte(0);
    Leave();
}

void BinaryFormWriter::BeginCollection() {
    Enter(Open::Collection);
    WriteByte(TagByte(StoredValueTag::Collection));
}

// An item is a list of properties.
void BinaryFormWriter::BeginItem() {
    // EndItem writes the 0 that ends this item's properties; the 0 from EndCollection ends the row
    // of items.
    WriteByte(TagByte(StoredValueTag::List));
}

void BinaryFormWriter::EndCollection() {
    WriteByte(0);
    Leave();
}

}  // namespace htmlpopup
