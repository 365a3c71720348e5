/*
 * Reads the binary form as a single forward pass over a byte range and writes it back into a byte
 * vector. The reader descends recursively through objects, properties, lists and collections, and
 * tells a sink about each step as soon as it is read, so a sink may have received part of a form
 * before an error is thrown. All reading methods share one position, which they move past exactly
 * what they consumed, and one depth counter that bounds the nesting. The tree-returning
 * ReadBinaryForm puts a tree builder in the sink's place, while WriteBinaryForm sends a tree to
 * the writer in the same manner.
 */
#include "StoredFormBinary.h"

#include <cstring>
#include <string>

#include "StoredFloat.h"
#include "StoredFormBinaryLayout.h"
#include "StoredFormBinaryWriter.h"
#include "StoredFormError.h"
#include "StoredFormResourceHeader.h"
#include "StoredFormTree.h"

namespace htmlpopup {

namespace {

using Kind = StoredValue::Kind;

// Reads a form from a byte range and tells its steps to a sink, checking every
// count against what is left.
class BinaryFormReader {
public:
    BinaryFormReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    void ReadRoot(StoredFormSink& sink) {
        sink_ = &sink;
        // The resource header is optional; without it the signature is expected at byte 0.
        if (StartsWithResourceHeader(data_, size_)) pos_ = SkipResourceHeader(data_, size_);
        ReadSignature();
        ReadObject();
        // The root must use up the data exactly, so bytes left after its end mark are an error.
        if (pos_ != size_)
            Fail("unexpected data after the root object at byte " + std::to_string(pos_));
    }

    // Fails with `message` at the byte the reader has reached.
    [[noreturn]] void FailHere(const std::string& message) const {
        Fail(message + " at byte " + std::to_string(pos_));
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { ThrowStoredFormError(message); }

    [[noreturn]] void FailEnd() const {
        Fail("unexpected end of data at byte " + std::to_string(size_));
    }

    void Need(std::size_t count) const {
        // Compares with what is left instead of adding to pos_, as a huge count could make the sum
        // wrap around. This relies on pos_ never exceeding size_, which holds because each advance
        // follows a check.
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
        // Starts at the highest byte: 98 3A read with width 2 gives 0x3A98, which is 15000.
        for (int k = width - 1; k >= 0; --k) value = (value << 8) | data_[pos_ + k];
        pos_ += width;
        return value;
    }

    // A count of `unitSize`-byte units that must fit in what is left of the data.
    std::size_t ReadCount(const char* what, std::size_t unitSize) {
        const std::size_t at = pos_;
        const std::uint64_t count = ReadUnsigned(4);
        const std::size_t left = size_ - pos_;
        // Dividing what is left avoids an overflow in count * unitSize. With 9 bytes left and
        // 2-byte units at most 4 fit, so a count of 5 fails. Callers can therefore allocate by the
        // count, since it is bounded by the real data.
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

    // One length byte comes first, so such a string has at most 255 bytes, and a single 0 byte is
    // the empty string.
    std::string ReadShortString() { return ReadBytesAsString(ReadByte()); }

    void ReadSignature() {
        Need(sizeof kStoredFormSignature);
        if (std::memcmp(data_ + pos_, kStoredFormSignature, sizeof kStoredFormSignature) != 0)
            Fail("missing signature \"TPF0\" at byte " + std::to_string(pos_));
        pos_ += sizeof kStoredFormSignature;
    }

    [[noreturn]] void FailTooDeep() const { FailHere(StoredFormTooDeepMessage()); }

    void ReadObject() {
        // Objects, lists and collections count on the same depth_, so mixed nesting is bounded as
        // a whole and bad data cannot exhaust the stack through recursion.
        StoredFormDepth level(depth_, [this] { FailTooDeep(); });
        StoredObjectHeader header;
        // The flags byte is optional and shares its place with the length byte of the class name;
        // values from the prefix upwards are taken as flags.
        if (PeekByte() >= kObjectFlagsPrefix) ReadObjectFlags(header);
        const std::size_t at = pos_;
        header.ClassName = ReadShortString();
        // A child cannot start with a 0 byte, as that ends the list of children, but an empty name
        // can still turn up at the root or after flags.
        if (header.ClassName.empty()) Fail("empty class name at byte " + std::to_string(at));
        header.Name = ReadShortString();
        sink_->BeginObject(header);
        ReadProperties();
        sink_->EndProperties();
        while (PeekByte() != 0) ReadObject();
        // Steps over the 0 byte that ends the children; PeekByte has just made sure that it is
        // there.
        ++pos_;
        sink_->EndObject();
    }

    void ReadObjectFlags(StoredObjectHeader& header) {
        const std::size_t at = pos_;
        // Only the low four bits carry flags; the high ones merely mark the byte as a prefix.
        const std::uint8_t flags = ReadByte() & 0x0F;
        if (flags & ~(kInheritedObjectFlag | kPositionObjectFlag | kInlineObjectFlag))
            Fail("unknown object flags " + std::to_string(flags) + " at byte " +
                 std::to_string(at));
        header.Inherited = (flags & kInheritedObjectFlag) != 0;
        header.Inline = (flags & kInlineObjectFlag) != 0;
        // The position lies between the flags and the class name, so it has to be read here,
        // before ReadObject goes on to the names.
        if (flags & kPositionObjectFlag) header.Position = ReadPosition();
    }

    // An object's position: an 8, 16 or 32-bit integer.
    std::int32_t ReadPosition() {
        const std::size_t at = pos_;
        const std::uint8_t tag = ReadByte();
        switch (static_cast<StoredValueTag>(tag)) {
            case StoredValueTag::Int8:
                // The cast to the signed type of the same width extends the sign: a byte FF
                // becomes -1, not 255. The integer values in ReadSingleValue depend on the same
                // step.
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
    void ReadProperties() {
        // A property name is never empty here, because its length byte would be the 0 that ends
        // the properties. Objects and collection items both use this loop.
        while (PeekByte() != 0) {
            sink_->Property(ReadShortString());
            ReadValue(false);
        }
        ++pos_;
    }

    // Inside a list nil is the only spelling of a Null (a 0 there ends the list);
    // as a property's value it is kept apart from Null.
    void ReadValue(bool inList) {
        // Kept from before the tag is read, so that an unknown tag is reported at its own byte and
        // not at the one after it.
        const std::size_t at = pos_;
        const std::uint8_t tag = ReadByte();
        switch (static_cast<StoredValueTag>(tag)) {
            case StoredValueTag::Null:
                return sink_->Value(StoredValue());
            case StoredValueTag::Nil:
                return sink_->Value(inList ? StoredValue() : StoredValue::MakeNil());
            case StoredValueTag::List:
                return ReadList();
            case StoredValueTag::Collection:
                return ReadCollection();
            default:
                return sink_->Value(ReadSingleValue(tag, at));
        }
    }

    // A value of any tag but those of Null, nil, a list and a collection.
    StoredValue ReadSingleValue(std::uint8_t tag, std::size_t at) {
        switch (static_cast<StoredValueTag>(tag)) {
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
                // The short form has a one-byte length and this one a four-byte count; both become
                // the same kind of value, so the difference is not kept.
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
            default:
                Fail("unknown value tag " + std::to_string(tag) + " at byte " + std::to_string(at));
        }
    }

    void ReadList() {
        StoredFormDepth level(depth_, [this] { FailTooDeep(); });
        sink_->BeginList();
        while (PeekByte() != 0) ReadValue(true);
        ++pos_;
        sink_->EndList();
    }

    std::u16string ReadWideString() {
        const std::size_t units = ReadCount("wide string", 2);
        std::u16string text(units, u'\0');
        // Units are taken over one by one without pairing surrogates, so a lone surrogate passes
        // through unchanged.
        for (char16_t& unit : text) unit = static_cast<char16_t>(ReadUnsigned(2));
        return text;
    }

    StoredValue ReadNumber(Kind kind) {
        const std::size_t size = StoredNumberSize(kind);
        Need(size);
        // The bytes are kept raw, so infinities and NaNs survive reading even though
        // StoredNumberText has no spelling for them.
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
        // A set has no count: its names follow one another until an empty one, a single 0 byte,
        // ends it. That last name is not stored.
        for (std::string name = ReadShortString(); !name.empty(); name = ReadShortString())
            names.push_back(std::move(name));
        return StoredValue::MakeSet(std::move(names));
    }

    void ReadCollection() {
        StoredFormDepth level(depth_, [this] { FailTooDeep(); });
        sink_->BeginCollection();
        while (PeekByte() != 0) {
            const std::size_t at = pos_;
            const std::uint8_t marker = ReadByte();
            // Each item is the list tag, then properties up to their own 0 byte. A further 0 in
            // place of the next tag ends the collection, so an empty collection is just that one
            // byte.
            if (marker != static_cast<std::uint8_t>(StoredValueTag::List))
                Fail("expected a collection item (tag 1) at byte " + std::to_string(at) +
                     ", found tag " + std::to_string(marker) +
                     (marker >= 2 && marker <= 4 ? " (ordered items are not supported)" : ""));
            sink_->BeginItem();
            ReadProperties();
            sink_->EndItem();
        }
        ++pos_;
        sink_->EndCollection();
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    StoredFormSink* sink_ = nullptr;
};

// Appends what a writer hands over to a byte vector.
class ByteVectorOutput final : public StoredFormOutput {
public:
    // Holds only a reference, so the vector has to outlive this object.
    explicit ByteVectorOutput(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void Write(const char* data, std::size_t size) override {
        bytes_.insert(bytes_.end(), data, data + size);
    }

private:
    std::vector<std::uint8_t>& bytes_;
};

}  // namespace

std::vector<std::uint8_t> WriteBinaryForm(const StoredObject& root) {
    std::vector<std::uint8_t> bytes;
    ByteVectorOutput output(bytes);
    BinaryFormWriter writer(output);
    SendStoredObject(root, writer);
    return bytes;
}

void ReadBinaryForm(const std::uint8_t* data, std::size_t size, StoredFormSink& sink) {
    // A null pointer is refused only together with a size, since an empty vector may give null for
    // its data.
    if (data == nullptr && size != 0) ThrowStoredFormError("no data");
    BinaryFormReader(data, size).ReadRoot(sink);
}

StoredObject ReadBinaryForm(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr && size != 0) ThrowStoredFormError("no data");
    BinaryFormReader reader(data, size);
    // The builder reports its own errors through the reader, so that they name the byte reached.
    // The reader is declared first because the callback refers to it.
    StoredFormTreeBuilder builder(
        size, [&reader](const std::string& message) { reader.FailHere(message); });
    reader.ReadRoot(builder);
    return builder.TakeRoot();
}

StoredObject ReadBinaryForm(const std::vector<std::uint8_t>& data) {
    return ReadBinaryForm(data.data(), data.size());
}

bool LooksLikeBinaryForm(const std::uint8_t* data, std::size_t size) {
    // FF FE is the byte order mark of UTF-16 text, so data that starts with it is not taken for a
    // form even if it passes as a resource header.
    const bool utf16Text = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    // The size test comes first, so memcmp never looks beyond short data. Only the start is
    // examined, and a form recognized here can still fail to read.
    return (size >= sizeof kStoredFormSignature &&
            std::memcmp(data, kStoredFormSignature, sizeof kStoredFormSignature) == 0) ||
           (StartsWithResourceHeader(data, size) && !utf16Text);
}

}  // namespace htmlpopup
