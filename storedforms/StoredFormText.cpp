#include "StoredFormText.h"

#include <cstdint>
#include <limits>

#include "Charset.h"
#include "StoredFloat.h"
#include "StoredFormError.h"
#include "StoredFormTextLexer.h"

namespace htmlpopup {

namespace {

using Kind = StoredValue::Kind;

// Strings are cut into pieces of this many characters, binary data into lines of
// half as many bytes, as form files have them.
constexpr std::size_t kLineLength = 64;
constexpr std::size_t kBytesPerLine = kLineLength / 2;

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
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

bool IsPlainName(const std::string& name) {
    if (name.empty() || !IsNameStart(name[0])) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool IsDottedName(const std::string& name) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        if (!IsPlainName(name.substr(start, dot - start))) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// True when `name` reads as one of `words` in any letter case.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> words) {
    StoredFormToken token;
    token.TokenKind = StoredFormToken::Kind::Symbol;
    token.Text = name;
    for (const char* word : words)
        if (token.IsKeyword(word)) return true;
    return false;
}

class TextFormWriter {
public:
    std::string WriteRoot(const StoredObject& root) {
        WriteObject(root, 0);
        return std::move(out_);
    }

private:
    [[noreturn]] static void Fail(const std::string& message) {
        ThrowStoredFormError("cannot write as text: " + message);
    }

    [[noreturn]] static void FailTooDeep() { Fail(StoredFormTooDeepMessage()); }

    void Indent(int level) { out_.append(2 * static_cast<std::size_t>(level), ' '); }
    void NewLine(int level) {
        out_ += '\n';
        Indent(level);
    }

    void WriteObject(const StoredObject& object, int level) {
        StoredFormDepth nesting(depth_, FailTooDeep);
        if (!IsPlainName(object.ClassName)) Fail("class name '" + object.ClassName + "'");
        if (!object.Name.empty() && !IsPlainName(object.Name))
            Fail("object name '" + object.Name + "'");
        Indent(level);
        // One keyword: an object both inherited and inline is written inherited, as
        // the platform writes it (its ancestor says that it is inline).
        out_ += object.Inherited ? "inherited " : object.Inline ? "inline " : "object ";
        if (!object.Name.empty()) out_ += object.Name + ": ";
        out_ += object.ClassName;
        if (object.Position) out_ += " [" + std::to_string(*object.Position) + "]";
        out_ += '\n';
        WriteProperties(object.Properties, level + 1);
        for (const StoredObject& child : object.Children) WriteObject(child, level + 1);
        Indent(level);
        out_ += "end\n";
    }

    void WriteProperties(const StoredProperties& properties, int level) {
        for (const StoredProperty& property : properties) {
            if (!IsDottedName(property.Name) ||
                IsOneOf(property.Name, {"object", "end", "inherited", "inline"}))
                Fail("property name '" + property.Name + "'");
            Indent(level);
            out_ += property.Name + " = ";
            property_ = &property.Name;
            WriteValue(property.Value, level);
            out_ += '\n';
        }
    }

    // `level` is the indentation of the line the value starts on; what it continues
    // on further lines goes one level deeper.
    void WriteValue(const StoredValue& value, int level) {
        switch (value.ValueKind) {
            case Kind::Null:
                out_ += value.StoredAsNil ? "nil" : "Null";
                return;
            case Kind::Integer:
                out_ += std::to_string(value.Integer);
                return;
            case Kind::String:
                return WriteString(BytesAsUnits(value.Text), level);
            case Kind::WideString:
                return WriteString(value.Wide, level);
            case Kind::Utf8String:
                return WriteUtf8String(value.Text, level);
            case Kind::Extended:
            case Kind::Single:
            case Kind::Double:
            case Kind::Currency:
            case Kind::Date:
                return WriteNumber(value);
            case Kind::Identifier:
                if (!IsDottedName(value.Text) ||
                    IsOneOf(value.Text, {"True", "False", "Null", "nil"}))
                    Fail("identifier '" + value.Text + "'");
                out_ += value.Text;
                return;
            case Kind::False:
                out_ += "False";
                return;
            case Kind::True:
                out_ += "True";
                return;
            case Kind::Binary:
                return WriteBinary(value.Bytes, level);
            case Kind::Set:
                return WriteSet(value.Names);
            case Kind::List:
                return WriteList(value.Elements, level);
            case Kind::Collection:
                return WriteCollection(value.Items, level);
        }
    }

    // Quoted runs of printable ASCII and #nnn for every other unit (a Windows-1252
    // byte, or a UTF-16 unit of a wide string); a string longer than a line starts
    // on a line of its own and is cut every kLineLength units.
    void WriteString(const std::u16string& text, int level) {
        if (text.empty()) {
            out_ += "''";
            return;
        }
        if (text.size() > kLineLength) NewLine(level + 1);
        std::size_t i = 0;
        std::size_t pieceStart = 0;
        while (i < text.size()) {
            if (IsPrintable(text[i])) {
                out_ += '\'';
                do {
                    out_ += text[i] == '\'' ? "''" : std::string(1, static_cast<char>(text[i]));
                    ++i;
                } while (i < text.size() && IsPrintable(text[i]) && i - pieceStart < kLineLength);
                out_ += '\'';
            } else {
                out_ += '#' + std::to_string(text[i]);
                ++i;
            }
            if (i - pieceStart >= kLineLength && i < text.size()) {
                out_ += " +";
                NewLine(level + 1);
                pieceStart = i;
            }
        }
    }

    // As the wide string of its characters; the text form has no spelling for a
    // malformed sequence.
    void WriteUtf8String(const std::string& text, int level) {
        std::u16string units;
        if (!Utf8ToUtf16(text, units))
            Fail("the UTF-8 string of '" + *property_ + "' is malformed");
        WriteString(units, level);
    }

    void WriteNumber(const StoredValue& value) {
        const std::optional<std::string> text = StoredNumberText(value);
        if (!text)
            Fail("the " + StoredNumberKindName(value.ValueKind) + " value of '" + *property_ +
                 "' is not a finite number");
        out_ += *text;
    }

    void WriteBinary(const std::vector<std::uint8_t>& bytes, int level) {
        static const char kHex[] = "0123456789ABCDEF";
        out_ += '{';
        const bool multiLine = bytes.size() >= kBytesPerLine;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (multiLine && i % kBytesPerLine == 0) NewLine(level + 1);
            out_ += kHex[bytes[i] >> 4];
            out_ += kHex[bytes[i] & 0x0F];
        }
        out_ += '}';
    }

    void WriteSet(const std::vector<std::string>& names) {
        out_ += '[';
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!IsDottedName(names[i])) Fail("set element '" + names[i] + "'");
            if (i > 0) out_ += ", ";
            out_ += names[i];
        }
        out_ += ']';
    }

    void WriteList(const std::vector<StoredValue>& elements, int level) {
        StoredFormDepth nesting(depth_, FailTooDeep);
        out_ += '(';
        for (const StoredValue& element : elements) {
            NewLine(level + 1);
            WriteValue(element, level + 1);
        }
        out_ += ')';
    }

    void WriteCollection(const std::vector<StoredProperties>& items, int level) {
        StoredFormDepth nesting(depth_, FailTooDeep);
        out_ += '<';
        for (const StoredProperties& item : items) {
            NewLine(level + 1);
            out_ += "item\n";
            WriteProperties(item, level + 2);
            Indent(level + 1);
            out_ += "end";
        }
        out_ += '>';
    }

    std::string out_;
    int depth_ = 0;
    const std::string* property_ = nullptr;  // the property being written, for messages
};

class TextFormParser {
public:
    explicit TextFormParser(const std::string& text) : lexer_(text) {}

    StoredObject ReadRoot() {
        StoredObject root = ReadObject();
        if (Current().TokenKind != StoredFormToken::Kind::EndOfText)
            Fail("unexpected " + Current().Describe() + " after the root object's 'end'");
        return root;
    }

private:
    const StoredFormToken& Current() const { return lexer_.Current(); }
    [[noreturn]] void Fail(const std::string& message) const { lexer_.Fail(message); }
    [[noreturn]] void FailTooDeep() const { Fail(StoredFormTooDeepMessage()); }

    [[noreturn]] void Expected(const std::string& what) const {
        Fail("expected " + what + ", found " + Current().Describe());
    }

    bool AtObjectStart() const {
        return Current().IsKeyword("object") || Current().IsKeyword("inherited") ||
               Current().IsKeyword("inline");
    }

    std::string ReadName(const std::string& what) {
        if (Current().TokenKind != StoredFormToken::Kind::Symbol || !IsPlainName(Current().Text))
            Expected(what);
        std::string name = Current().Text;
        lexer_.Next();
        return name;
    }

    StoredObject ReadObject() {
        StoredFormDepth nesting(depth_, [this] { FailTooDeep(); });
        if (!AtObjectStart()) Expected("'object'");
        StoredObject object;
        object.Inherited = Current().IsKeyword("inherited");
        object.Inline = Current().IsKeyword("inline");
        lexer_.Next();
        object.ClassName = ReadName("an object name or class name");
        if (Current().IsChar(':')) {
            lexer_.Next();
            object.Name = object.ClassName;
            object.ClassName = ReadName("a class name after ':'");
        }
        if (Current().IsChar('[')) object.Position = ReadPosition();
        while (!AtObjectStart() && !Current().IsKeyword("end"))
            object.Properties.push_back(ReadProperty());
        while (AtObjectStart()) object.Children.push_back(ReadObject());
        if (!Current().IsKeyword("end")) Expected("'end'");
        lexer_.Next();
        return object;
    }

    // [n], the object's place among its parent's objects.
    std::int32_t ReadPosition() {
        lexer_.Next();
        if (Current().TokenKind != StoredFormToken::Kind::Integer)
            Expected("the object's position after '['");
        const std::int64_t position = Current().Integer;
        if (position < std::numeric_limits<std::int32_t>::min() ||
            position > std::numeric_limits<std::int32_t>::max())
            Fail("object position " + std::to_string(position) + " out of range");
        lexer_.Next();
        if (!Current().IsChar(']')) Expected("']' after the object's position");
        lexer_.Next();
        return static_cast<std::int32_t>(position);
    }

    StoredProperty ReadProperty() {
        if (Current().TokenKind != StoredFormToken::Kind::Symbol) Expected("a property name");
        StoredProperty property;
        property.Name = Current().Text;
        lexer_.Next();
        if (!Current().IsChar('=')) Expected("'=' after property '" + property.Name + "'");
        lexer_.Next();
        property.Value = ReadValue();
        return property;
    }

    StoredValue ReadValue() {
        const StoredFormToken& token = Current();
        switch (token.TokenKind) {
            case StoredFormToken::Kind::Integer: {
                StoredValue value = StoredValue::MakeInteger(token.Integer);
                lexer_.Next();
                return value;
            }
            case StoredFormToken::Kind::Number: {
                StoredValue value = token.Number;
                lexer_.Next();
                return value;
            }
            case StoredFormToken::Kind::String:
                return ReadString();
            case StoredFormToken::Kind::Symbol:
                return ReadSymbolValue();
            case StoredFormToken::Kind::Char:
                if (token.IsChar('(')) return ReadList();
                if (token.IsChar('[')) return ReadSet();
                if (token.IsChar('<')) return ReadCollection();
                if (token.IsChar('{')) return StoredValue::MakeBinary(lexer_.ReadHexUntilBrace());
                break;
            case StoredFormToken::Kind::EndOfText:
                break;
        }
        Expected("a value");
    }

    // Strings on several lines joined with '+'; a wide string when any part needs
    // one.
    StoredValue ReadString() {
        std::string text = Current().Text;
        std::u16string wide = Current().Wide;
        bool needsWide = Current().NeedsWide;
        lexer_.Next();
        while (Current().IsChar('+')) {
            lexer_.Next();
            if (Current().TokenKind != StoredFormToken::Kind::String)
                Expected("a string after '+'");
            text += Current().Text;
            wide += Current().Wide;
            needsWide = needsWide || Current().NeedsWide;
            lexer_.Next();
        }
        return needsWide ? StoredValue::MakeWideString(std::move(wide))
                         : StoredValue::MakeString(text);
    }

    StoredValue ReadSymbolValue() {
        const StoredFormToken& token = Current();
        StoredValue value;
        if (token.IsKeyword("True"))
            value = StoredValue::MakeBoolean(true);
        else if (token.IsKeyword("False"))
            value = StoredValue::MakeBoolean(false);
        else if (token.IsKeyword("nil"))
            value = StoredValue::MakeNil();
        else if (!token.IsKeyword("Null"))
            value = StoredValue::MakeIdentifier(token.Text);
        lexer_.Next();
        return value;
    }

    StoredValue ReadList() {
        StoredFormDepth nesting(depth_, [this] { FailTooDeep(); });
        lexer_.Next();
        std::vector<StoredValue> elements;
        while (!Current().IsChar(')')) elements.push_back(ReadValue());
        lexer_.Next();
        return StoredValue::MakeList(std::move(elements));
    }

    StoredValue ReadSet() {
        lexer_.Next();
        std::vector<std::string> names;
        if (Current().IsChar(']')) {
            lexer_.Next();
            return StoredValue::MakeSet(std::move(names));
        }
        for (;;) {
            if (Current().TokenKind != StoredFormToken::Kind::Symbol) Expected("a set element");
            names.push_back(Current().Text);
            lexer_.Next();
            if (Current().IsChar(']')) break;
            if (!Current().IsChar(',')) Expected("',' or ']' in a set");
            lexer_.Next();
        }
        lexer_.Next();
        return StoredValue::MakeSet(std::move(names));
    }

    StoredValue ReadCollection() {
        StoredFormDepth nesting(depth_, [this] { FailTooDeep(); });
        lexer_.Next();
        std::vector<StoredProperties> items;
        while (!Current().IsChar('>')) {
            if (!Current().IsKeyword("item")) Expected("'item' or '>' in a collection");
            lexer_.Next();
            if (Current().IsChar('[')) Fail("ordered collection items ([n]) are not supported");
            StoredProperties item;
            while (!Current().IsKeyword("end")) item.push_back(ReadProperty());
            lexer_.Next();
            items.push_back(std::move(item));
        }
        lexer_.Next();
        return StoredValue::MakeCollection(std::move(items));
    }

    StoredFormTextLexer lexer_;
    int depth_ = 0;
};

}  // namespace

std::string WriteTextForm(const StoredObject& root) {
    return TextFormWriter().WriteRoot(root);
}

StoredObject ReadTextForm(const std::string& text) {
    return TextFormParser(text).ReadRoot();
}

}  // namespace htmlpopup
