#include "StoredFormTextWriter.h"

#include <optional>

#include "Charset.h"
#include "StoredFloat.h"
#include "StoredFormError.h"
#include "StoredFormTextNames.h"
#include "StoredFormTree.h"

namespace htmlpopup {

namespace {

using Kind = StoredValue::Kind;

// Strings are cut into pieces of this many characters, binary data into lines of
// half as many bytes, as form files have them.
constexpr std::size_t kLineLength = 64;
constexpr std::size_t kBytesPerLine = kLineLength / 2;

bool IsPrintable(char16_t c) {
    return c >= 0x20 && c <= 0x7E;
}

// Windows-1252 bytes as units of their own value, for the string writer.
std::u16string BytesAsUnits(const std::string& bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (char byte : bytes) units += static_cast<unsigned char>(byte);
    return units;
}

}  // namespace

void TextFormWriter::Fail(const std::string& message) {
    ThrowStoredFormError("cannot write as text: " + message);
}

void TextFormWriter::Enter(Open what, int level) {
    if (what != Open::Item) {
        if (depth_ >= kStoredFormMaxDepth) Fail(StoredFormTooDeepMessage());
        ++depth_;
    }
    open_.push_back({what, level});
}

void TextFormWriter::Leave() {
    if (open_.back().What != Open::Item) --depth_;
    open_.pop_back();
    if (open_.empty()) out_.Flush();
}

void TextFormWriter::BeginObject(const StoredObjectHeader& header) {
    const int level = open_.empty() ? 0 : open_.back().Level + 1;
    Enter(Open::Object, level);
    if (!IsPlainStoredFormName(header.ClassName)) Fail("class name '" + header.ClassName + "'");
    if (!header.Name.empty() && !IsPlainStoredFormName(header.Name))
        Fail("object name '" + header.Name + "'");
    Indent(level);
    // One keyword: an object both inherited and inline is written inherited, as
    // the platform writes it (its ancestor says that it is inline).
    out_.Put(header.Inherited ? "inherited " : header.Inline ? "inline " : "object ");
    if (!header.Name.empty()) out_.Put(header.Name + ": ");
    out_.Put(header.ClassName);
    if (header.Position) out_.Put(" [" + std::to_string(*header.Position) + "]");
    out_.Put('\n');
}

void TextFormWriter::EndObject() {
    Indent(open_.back().Level);
    out_.Put("end\n");
    Leave();
}

// An object's properties go one level deeper than the object, an item's one level
// deeper than its "item".
void TextFormWriter::Property(const std::string& name) {
    if (!IsDottedStoredFormName(name) ||
        IsOneOfStoredFormKeywords(name, {"object", "end", "inherited", "inline"}))
        Fail("property name '" + name + "'");
    propertyLevel_ = open_.back().Level + 1;
    Indent(propertyLevel_);
    out_.Put(name + " = ");
    property_ = name;
}

int TextFormWriter::StartValue() {
    if (open_.back().What != Open::List) return propertyLevel_;
    const int level = open_.back().Level + 1;
    NewLine(level);
    return level;
}

void TextFormWriter::EndValue() {
    if (open_.back().What != Open::List) out_.Put('\n');
}

// What a value continues on further lines goes one level deeper than the line it
// starts on.
void TextFormWriter::Value(const StoredValue& value) {
    if (value.ValueKind == Kind::List || value.ValueKind == Kind::Collection)
        return SendStoredValue(value, *this);
    const int level = StartValue();
    switch (value.ValueKind) {
        case Kind::Null:
            out_.Put(value.StoredAsNil ? "nil" : "Null");
            break;
        case Kind::Integer:
            out_.Put(std::to_string(value.Integer));
            break;
        case Kind::String:
            WriteString(BytesAsUnits(value.Text), level);
            break;
        case Kind::WideString:
            WriteString(value.Wide, level);
            break;
        case Kind::Utf8String:
            WriteUtf8String(value.Text, level);
            break;
        case Kind::Extended:
        case Kind::Single:
        case Kind::Double:
        case Kind::Currency:
        case Kind::Date:
            WriteNumber(value);
            break;
        case Kind::Identifier:
            if (!IsDottedStoredFormName(value.Text) ||
                IsOneOfStoredFormKeywords(value.Text, {"True", "False", "Null", "nil"}))
                Fail("identifier '" + value.Text + "'");
            out_.Put(value.Text);
            break;
        case Kind::False:
            out_.Put("False");
            break;
        case Kind::True:
            out_.Put("True");
            break;
        case Kind::Binary:
            WriteBinary(value.Bytes, level);
            break;
        case Kind::Set:
            WriteSet(value.Names);
            break;
        case Kind::List:
        case Kind::Collection:
            break;  // told as their steps above
    }
    EndValue();
}

// Quoted runs of printable ASCII and #nnn for every other unit (a Windows-1252
// byte, or a UTF-16 unit of a wide string); a string longer than a line starts on
// a line of its own and is cut every kLineLength units.
void TextFormWriter::WriteString(const std::u16string& text, int level) {
    if (text.empty()) {
        out_.Put("''");
        return;
    }
    if (text.size() > kLineLength) NewLine(level + 1);
    std::size_t i = 0;
    std::size_t pieceStart = 0;
    while (i < text.size()) {
        if (IsPrintable(text[i])) {
            out_.Put('\'');
            do {
                if (text[i] == '\'') out_.Put('\'');
                out_.Put(static_cast<char>(text[i]));
                ++i;
            } while (i < text.size() && IsPrintable(text[i]) && i - pieceStart < kLineLength);
            out_.Put('\'');
        } else {
            out_.Put('#' + std::to_string(text[i]));
            ++i;
        }
        if (i - pieceStart >= kLineLength && i < text.size()) {
            out_.Put(" +");
            NewLine(level + 1);
            pieceStart = i;
        }
    }
}

// As the wide string of its characters; the text form has no spelling for a
// malformed sequence.
void TextFormWriter::WriteUtf8String(const std::string& text, int level) {
    std::u16string units;
    if (!Utf8ToUtf16(text, units)) Fail("the UTF-8 string of '" + property_ + "' is malformed");
    WriteString(units, level);
}

void TextFormWriter::WriteNumber(const StoredValue& value) {
    const std::optional<std::string> text = StoredNumberText(value);
    if (!text)
        Fail("the " + StoredNumberKindName(value.ValueKind) + " value of '" + property_ +
             "' is not a finite number");
    out_.Put(*text);
}

void TextFormWriter::WriteBinary(const std::vector<std::uint8_t>& bytes, int level) {
    static const char kHex[] = "0123456789ABCDEF";
    out_.Put('{');
    const bool multiLine = bytes.size() >= kBytesPerLine;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (multiLine && i % kBytesPerLine == 0) NewLine(level + 1);
        out_.Put(kHex[bytes[i] >> 4]);
        out_.Put(kHex[bytes[i] & 0x0F]);
    }
    out_.Put('}');
}

void TextFormWriter::WriteSet(const std::vector<std::string>& names) {
    out_.Put('[');
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!IsDottedStoredFormName(names[i])) Fail("set element '" + names[i] + "'");
        if (i > 0) out_.Put(", ");
        out_.Put(names[i]);
    }
    out_.Put(']');
}

void TextFormWriter::BeginList() {
    const int level = StartValue();
    Enter(Open::List, level);
    out_.Put('(');
}

void TextFormWriter::EndList() {
    out_.Put(')');
    Leave();
    EndValue();
}

void TextFormWriter::BeginCollection() {
    const int level = StartValue();
    Enter(Open::Collection, level);
    out_.Put('<');
}

void TextFormWriter::BeginItem() {
    const int level = open_.back().Level + 1;
    NewLine(level);
    out_.Put("item\n");
    Enter(Open::Item, level);
}

void TextFormWriter::EndItem() {
    Indent(open_.back().Level);
    out_.Put("end");
    Leave();
}

void TextFormWriter::EndCollection() {
    out_.Put('>');
    Leave();
    EndValue();
}

}  // namespace htmlpopup
