#include "StoredFormBinary.h"

#include <cstring>
#include <limits>
#include <string>

#include "StoredFloat.h"
#include "StoredFormError.h"
#include "StoredFormResourceHeader.h"

namespace htmlpopup {

namespace {

constexpr char kSignature[4] = {'T', 'P', 'F', '0'};
// A first byte of an object at or above this is a flags prefix, not a name length;
// its low bits are the flags.
constexpr std::uint8_t kObjectFlagsPrefix = 0xF0;
constexpr std::uint8_t kInheritedFlag = 1;
constexpr std::uint8_t kPositionFlag = 2;
constexpr std::uint8_t kInlineFlag = 4;

using Kind = StoredValue::Kind;

// Reads values from a byte range, checking every count against what is left.
class BinaryFormReader {
public:
    BinaryFormReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    StoredObject ReadRoot() {
        if (StartsWithResourceHeader(data_, size_)) pos_ = SkipResourceHeader(data_, size_);
        ReadSignature();
        StoredObject root = ReadObject();
        if (pos_ != size_)
            Fail("unexpected data after the root object at byte " + std::to_string(pos_));
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { ThrowStoredFormError(message); }

    [[noreturn]] void FailEnd() const {
        Fail("unexpected end of data at byte " + std::to_string(size_));
    }

    void Need(std::size_t count) const {
        if (count > size_ - pos_) FailEnd();
    }

    std::uint8_t PeekByte() const {
        Need(1);
        return data_[pos_];
    }

    std::uint8_t ReadByte() {
        Need(1);
        return data_[pos_++];
    }

    // A little-endian unsigned number of `width` bytes.
    std::uint64_t ReadUnsigned(int width) {
        Need(width);
        std::uint64_t value = 0;
        for (int k = width - 1; k >= 0; --k) value = (value << 8) | data_[pos_ + k];
        pos_ += width;
        return value;
    }

    // A count of `unitSize`-byte units that must fit in what is left of the data.
    std::size_t ReadCount(const char* what, std::size_t unitSize) {
        const std::size_t at = pos_;
        const std::uint64_t count = ReadUnsigned(4);
        const std::size_t left = size_ - pos_;
        if (count > left / unitSize)
            Fail(std::string(what) + " of " + std::to_string(count) +
                 (unitSize == 1 ? " bytes" : " units") + " at byte " + std::to_string(at) +
                 " runs past the end of the data (" + std::to_string(left) + " bytes left)");
        return static_cast<std::size_t>(count);
    }

    std::string ReadBytesAsString(std::size_t count) {
        Need(count);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return text;
    }

    std::string ReadShortString() { return ReadBytesAsString(ReadByte()); }

    void ReadSignature() {
        Need(sizeof kSignature);
        if (std::memcmp(data_ + pos_, kSignature, sizeof kSignature) != 0)
            Fail("missing signature \"TPF0\" at byte " + std::to_string(pos_));
        pos_ += sizeof kSignature;
    }

    [[noreturn]] void FailTooDeep() const {
        Fail(StoredFormTooDeepMessage() + " at byte " + std::to_string(pos_));
    }

    StoredObject ReadObject() {
        StoredFormDepth level(depth_, [this] { FailTooDeep(); });
        StoredObject object;
        if (PeekByte() >= kObjectFlagsPrefix) ReadObjectFlags(object);
        const std::size_t at = pos_;
        object.ClassName = ReadShortString();
        if (object.ClassName.empty()) Fail("empty class name at byte " + std::to_string(at));
        object.Name = ReadShortString();
        object.Properties = ReadProperties();
        while (PeekByte() != 0) object.Children.push_back(ReadObject());
        ++pos_;
        return object;
    }

    void ReadObjectFlags(StoredObject& object) {
        const std::size_t at = pos_;
        const std::uint8_t flags = ReadByte() & 0x0F;
        if (flags & ~(kInheritedFlag | kPositionFlag | kInlineFlag))
            Fail("unknown object flags " + std::to_string(flags) + " at byte " +
                 std::to_string(at));
        object.Inherited = (flags & kInheritedFlag) != 0;
        object.Inline = (flags & kInlineFlag) != 0;
        if (flags & kPositionFlag) object.Position = ReadPosition();
    }

    // An object's position: an 8, 16 or 32-bit integer.
    std::int32_t ReadPosition() {
        const std::size_t at = pos_;
        const std::uint8_t tag = ReadByte();
        switch (static_cast<StoredValueTag>(tag)) {
            case StoredValueTag::Int8:
                return static_cast<std::int8_t>(ReadUnsigned(1));
            case StoredValueTag::Int16:
                return static_cast<std::int16_t>(ReadUnsigned(2));
            case StoredValueTag::Int32:
                return static_cast<std::int32_t>(ReadUnsigned(4));
            default:
                Fail("expected the object's position (an integer) at byte " + std::to_string(at) +
                     ", found tag " + std::to_string(tag));
        }
    }

    // Properties up to and including the 0 byte that ends them.
    StoredProperties ReadProperties() {
        StoredProperties properties;
        while (PeekByte() != 0) {
            StoredProperty property;
            property.Name = ReadShortString();
            property.Value = ReadValue(false);
            properties.push_back(std::move(property));
        }
        ++pos_;
        return properties;
    }

    // Inside a list nil is the only spelling of a Null (a 0 there ends the list);
    // as a property's value it is kept apart from Null.
    StoredValue ReadValue(bool inList) {
        const std::size_t at = pos_;
        const std::uint8_t tag = ReadByte();
        switch (static_cast<StoredValueTag>(tag)) {
            case StoredValueTag::Null:
                return StoredValue();
            case StoredValueTag::Nil:
                return inList ? StoredValue() : StoredValue::MakeNil();
            case StoredValueTag::List:
                return ReadList();
            case StoredValueTag::Int8:
                return StoredValue::MakeInteger(static_cast<std::int8_t>(ReadUnsigned(1)));
            case StoredValueTag::Int16:
                return StoredValue::MakeInteger(static_cast<std::int16_t>(ReadUnsigned(2)));
            case StoredValueTag::Int32:
                return StoredValue::MakeInteger(static_cast<std::int32_t>(ReadUnsigned(4)));
            case StoredValueTag::Int64:
                return StoredValue::MakeInteger(static_cast<std::int64_t>(ReadUnsigned(8)));
            case StoredValueTag::String:
                return StoredValue::MakeString(ReadShortString());
            case StoredValueTag::LString:
                return StoredValue::MakeString(ReadBytesAsString(ReadCount("long string", 1)));
            case StoredValueTag::WString:
                return StoredValue::MakeWideString(ReadWideString());
            case StoredValueTag::Utf8String:
                return StoredValue::MakeUtf8String(ReadBytesAsString(ReadCount("UTF-8 string", 1)));
            case StoredValueTag::Ident:
                return StoredValue::MakeIdentifier(ReadShortString());
            case StoredValueTag::False:
                return StoredValue::MakeBoolean(false);
            case StoredValueTag::True:
                return StoredValue::MakeBoolean(true);
            case StoredValueTag::Binary:
                return ReadBinary();
            case StoredValueTag::Set:
                return ReadSet();
            case StoredValueTag::Collection:
                return ReadCollection();
            case StoredValueTag::Extended:
                return ReadNumber(Kind::Extended);
            case StoredValueTag::Single:
                return ReadNumber(Kind::Single);
            case StoredValueTag::Currency:
                return ReadNumber(Kind::Currency);
            case StoredValueTag::Date:
                return ReadNumber(Kind::Date);
            case StoredValueTag::Double:
                return ReadNumber(Kind::Double);
        }
        Fail("unknown value tag " + std::to_string(tag) + " at byte " + std::to_string(at));
    }

    StoredValue ReadList() {
        StoredFormDepth level(depth_, [this] { FailTooDeep(); });
        std::vector<StoredValue> elements;
        while (PeekByte() != 0) elements.push_back(ReadValue(true));
        ++pos_;
        return StoredValue::MakeList(std::move(elements));
    }

    std::u16string ReadWideString() {
        const std::size_t units = ReadCount("wide string", 2);
        std::u16string text(units, u'\0');
        for (char16_t& unit : text) unit = static_cast<char16_t>(ReadUnsigned(2));
        return text;
    }

    StoredValue ReadNumber(Kind kind) {
        const std::size_t size = StoredNumberSize(kind);
        Need(size);
        std::vector<std::uint8_t> bytes(data_ + pos_, data_ + pos_ + size);
        pos_ += size;
        return StoredValue::MakeNumber(kind, std::move(bytes));
    }

    StoredValue ReadBinary() {
        const std::size_t count = ReadCount("binary value", 1);
        std::vector<std::uint8_t> bytes(data_ + pos_, data_ + pos_ + count);
        pos_ += count;
        return StoredValue::MakeBinary(std::move(bytes));
    }

    StoredValue ReadSet() {
        std::vector<std::string> names;
        for (std::string name = ReadShortString(); !name.empty(); name = ReadShortString())
            names.push_back(std::move(name));
        return StoredValue::MakeSet(std::move(names));
    }

    StoredValue ReadCollection() {
        StoredFormDepth level(depth_, [this] { FailTooDeep(); });
        std::vector<StoredProperties> items;
        while (PeekByte() != 0) {
            const std::size_t at = pos_;
            const std::uint8_t marker = ReadByte();
            if (marker != static_cast<std::uint8_t>(StoredValueTag::List))
                Fail("expected a collection item (tag 1) at byte " + std::to_string(at) +
                     ", found tag " + std::to_string(marker) +
                     (marker >= 2 && marker <= 4 ? " (ordered items are not supported)" : ""));
            items.push_back(ReadProperties());
        }
        ++pos_;
        return StoredValue::MakeCollection(std::move(items));
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Appends values to a byte vector, refusing what the reader could not read back.
class BinaryFormWriter {
public:
    std::vector<std::uint8_t> WriteRoot(const StoredObject& root) {
        for (char c : kSignature) WriteByte(static_cast<std::uint8_t>(c));
        WriteObject(root);
        return std::move(out_);
    }

private:
    [[noreturn]] static void Fail(const std::string& message) {
        ThrowStoredFormError("cannot write " + message);
    }

    [[noreturn]] static void FailTooDeep() { Fail(StoredFormTooDeepMessage()); }

    void WriteByte(std::uint8_t byte) { out_.push_back(byte); }
    void WriteTag(StoredValueTag tag) { WriteByte(static_cast<std::uint8_t>(tag)); }

    void WriteLittleEndian(std::uint64_t value, int width) {
        for (int k = 0; k < width; ++k) WriteByte(static_cast<std::uint8_t>(value >> (8 * k)));
    }

    void WriteBytes(const void* bytes, std::size_t count) {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        out_.insert(out_.end(), first, first + count);
    }

    void WriteCount(std::size_t count, const std::string& what) {
        if (count > std::numeric_limits<std::uint32_t>::max())
            Fail(what + " of " + std::to_string(count) + " bytes (more than a 32-bit count)");
        WriteLittleEndian(count, 4);
    }

    void WriteShortString(const std::string& text, const std::string& what) {
        if (text.size() > 255)
            Fail(what + " '" + text.substr(0, 32) + "...' longer than 255 bytes");
        WriteByte(static_cast<std::uint8_t>(text.size()));
        WriteBytes(text.data(), text.size());
    }

    void WriteName(const std::string& name, const std::string& what) {
        if (name.empty()) Fail("an empty " + what);
        WriteShortString(name, what);
    }

    void WriteObject(const StoredObject& object) {
        StoredFormDepth level(depth_, FailTooDeep);
        if (object.ClassName.size() >= kObjectFlagsPrefix)
            Fail("class name '" + object.ClassName.substr(0, 32) + "...' of 240 bytes or more");
        const std::uint8_t flags = (object.Inherited ? kInheritedFlag : 0) |
                                   (object.Position ? kPositionFlag : 0) |
                                   (object.Inline ? kInlineFlag : 0);
        if (flags != 0) WriteByte(kObjectFlagsPrefix | flags);
        if (object.Position) WriteInteger(*object.Position);
        WriteName(object.ClassName, "class name");
        WriteShortString(object.Name, "object name");
        WriteProperties(object.Properties);
        for (const StoredObject& child : object.Children) WriteObject(child);
        WriteByte(0);
    }

    void WriteProperties(const StoredProperties& properties) {
        for (const StoredProperty& property : properties) {
            WriteName(property.Name, "property name");
            WriteValue(property.Value, false);
        }
        WriteByte(0);
    }

    void WriteInteger(std::int64_t value) {
        if (value >= INT8_MIN && value <= INT8_MAX) {
            WriteTag(StoredValueTag::Int8);
            WriteLittleEndian(static_cast<std::uint64_t>(value), 1);
        } else if (value >= INT16_MIN && value <= INT16_MAX) {
            WriteTag(StoredValueTag::Int16);
            WriteLittleEndian(static_cast<std::uint64_t>(value), 2);
        } else if (value >= INT32_MIN && value <= INT32_MAX) {
            WriteTag(StoredValueTag::Int32);
            WriteLittleEndian(static_cast<std::uint64_t>(value), 4);
        } else {
            WriteTag(StoredValueTag::Int64);
            WriteLittleEndian(static_cast<std::uint64_t>(value), 8);
        }
    }

    void WriteString(const std::string& text) {
        if (text.size() <= 255) {
            WriteTag(StoredValueTag::String);
            WriteShortString(text, "string");
        } else {
            WriteTag(StoredValueTag::LString);
            WriteCount(text.size(), "string");
            WriteBytes(text.data(), text.size());
        }
    }

    // A Null inside a list is written as nil: a 0 there would end the list.
    void WriteValue(const StoredValue& value, bool inList) {
        switch (value.ValueKind) {
            case Kind::Null:
                WriteTag(inList || value.StoredAsNil ? StoredValueTag::Nil : StoredValueTag::Null);
                return;
            case Kind::Integer:
                return WriteInteger(value.Integer);
            case Kind::String:
                return WriteString(value.Text);
            case Kind::WideString:
                WriteTag(StoredValueTag::WString);
                WriteCount(value.Wide.size(), "wide string");
                for (char16_t unit : value.Wide) WriteLittleEndian(unit, 2);
                return;
            case Kind::Utf8String:
                WriteTag(StoredValueTag::Utf8String);
                WriteCount(value.Text.size(), "UTF-8 string");
                return WriteBytes(value.Text.data(), value.Text.size());
            case Kind::Extended:
                return WriteNumber(StoredValueTag::Extended, value);
            case Kind::Single:
                return WriteNumber(StoredValueTag::Single, value);
            case Kind::Double:
                return WriteNumber(StoredValueTag::Double, value);
            case Kind::Currency:
                return WriteNumber(StoredValueTag::Currency, value);
            case Kind::Date:
                return WriteNumber(StoredValueTag::Date, value);
            case Kind::Identifier:
                WriteTag(StoredValueTag::Ident);
                return WriteShortString(value.Text, "identifier");
            case Kind::False:
                return WriteTag(StoredValueTag::False);
            case Kind::True:
                return WriteTag(StoredValueTag::True);
            case Kind::Binary:
                WriteTag(StoredValueTag::Binary);
                WriteCount(value.Bytes.size(), "binary value");
                return WriteBytes(value.Bytes.data(), value.Bytes.size());
            case Kind::Set:
                WriteTag(StoredValueTag::Set);
                for (const std::string& name : value.Names) WriteName(name, "set element");
                return WriteByte(0);
            case Kind::List:
                return WriteList(value.Elements);
            case Kind::Collection:
                return WriteCollection(value.Items);
        }
    }

    void WriteNumber(StoredValueTag tag, const StoredValue& value) {
        const std::size_t size = StoredNumberSize(value.ValueKind);
        if (value.Bytes.size() != size)
            Fail("a " + StoredNumberKindName(value.ValueKind) + " value of " +
                 std::to_string(value.Bytes.size()) + " bytes");
        WriteTag(tag);
        WriteBytes(value.Bytes.data(), size);
    }

    void WriteList(const std::vector<StoredValue>& elements) {
        StoredFormDepth level(depth_, FailTooDeep);
        WriteTag(StoredValueTag::List);
        for (const StoredValue& element : elements) WriteValue(element, true);
        WriteByte(0);
    }

    void WriteCollection(const std::vector<StoredProperties>& items) {
        StoredFormDepth level(depth_, FailTooDeep);
        WriteTag(StoredValueTag::Collection);
        for (const StoredProperties& item : items) {
            WriteTag(StoredValueTag::List);
            WriteProperties(item);
        }
        WriteByte(0);
    }

    std::vector<std::uint8_t> out_;
    int depth_ = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteBinaryForm(const StoredObject& root) {
    return BinaryFormWriter().WriteRoot(root);
}

StoredObject ReadBinaryForm(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr && size != 0) ThrowStoredFormError("no data");
    return BinaryFormReader(data, size).ReadRoot();
}

StoredObject ReadBinaryForm(const std::vector<std::uint8_t>& data) {
    return ReadBinaryForm(data.data(), data.size());
}

bool LooksLikeBinaryForm(const std::uint8_t* data, std::size_t size) {
    const bool utf16Text = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    return (size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0) ||
           (StartsWithResourceHeader(data, size) && !utf16Text);
}

}  // namespace htmlpopup
