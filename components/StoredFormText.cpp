/*
 * Turns a StoredObject tree into the text form and back, as two recursive walks that mirror each
 * other. The writer appends to one string, passing the indentation level down, and refuses names
 * and identifiers that the parser would take for something else. The parser looks at one token at
 * a time: a Read method starts with its first token current and leaves the token after its
 * construct current, so the methods can be chained without skipping or rereading. On both sides
 * objects, lists and collections share one depth counter, and failure is an exception, so no
 * partial result is returned.
 */
#include "StoredFormText.h"

#include <cstdint>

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
bool IsPrintable(char c) {
    return c >= 0x20 && c <= 0x7E;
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
        // Checks the parts between the dots one by one, so 'Picture.Data' passes while 'a..b',
        // '.a' and 'a.' fail on an empty part. For the last part dot is npos, and the oversized
        // count makes substr run to the end.
        if (!IsPlainName(name.substr(start, dot - start))) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// True when `name` reads as one of `words` in any letter case.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> words) {
    // Borrowing the token's own IsKeyword makes the writer compare in any letter case exactly as
    // the parser will, so 'END' is caught like 'end'.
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
        out_ += "object ";
        if (!object.Name.empty()) out_ += object.Name + ": ";
        out_ += object.ClassName + "\n";
        WriteProperties(object.Properties, level + 1);
        for (const StoredObject& child : object.Children) WriteObject(child, level + 1);
        Indent(level);
        out_ += "end\n";
    }

    void WriteProperties(const StoredProperties& properties, int level) {
        for (const StoredProperty& property : properties) {
            // ReadObject would take these words for the end of the property list or the start of a
            // child. Only the whole name matters: 'End.X' is one symbol to the lexer and passes.
            if (!IsDottedName(property.Name) ||
                IsOneOf(property.Name, {"object", "end", "inherited", "inline"}))
                Fail("property name '" + property.Name + "'");
            Indent(level);
            out_ += property.Name + " = ";
            WriteValue(property.Value, level);
            out_ += '\n';
        }
    }

    // `level` is the indentation of the line the value starts on; what it continues
    // on further lines goes one level deeper.
    void WriteValue(const StoredValue& value, int level) {
        switch (value.ValueKind) {
            case Kind::Null:
                out_ += "Null";
                return;
            case Kind::Integer:
                out_ += std::to_string(value.Integer);
                return;
            case Kind::String:
                return WriteString(value.Text, level);
            case Kind::Identifier:
                // A bare True or nil would come back as a boolean or Null instead of an
                // identifier, so such texts are refused rather than written.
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

    // Quoted runs of printable ASCII and #nnn for every other byte; a string longer
    // than a line starts on a line of its own and is cut every kLineLength bytes.
    void WriteString(const std::string& text, int level) {
        if (text.empty()) {
            out_ += "''";
            return;
        }
        // The size counted is that of the source bytes: 64 bytes stay on the current line, 65
        // start on the next one as pieces of 64 and 1. Doubled quotes and #nnn make the written
        // line longer without moving the cut.
        if (text.size() > kLineLength) NewLine(level + 1);
        std::size_t i = 0;
        std::size_t pieceStart = 0;
        while (i < text.size()) {
            if (IsPrintable(text[i])) {
                // Two quoted runs never touch: a run ends at a byte written as #nnn, at the cut
                // with its ' +', or at the end of the text. Side by side they would read back as a
                // doubled quote.
                out_ += '\'';
                do {
                    out_ += text[i] == '\'' ? "''" : std::string(1, text[i]);
                    ++i;
                } while (i < text.size() && IsPrintable(text[i]) && i - pieceStart < kLineLength);
                out_ += '\'';
            } else {
                // The cast keeps bytes from 0x80 up positive where char is signed: 0xE4 gives
                // #228, not a negative number. A digit that follows is printable and so opens a
                // quoted run, which keeps it out of the number: byte 10 and then '5' become
                // #10'5'.
                out_ += '#' + std::to_string(static_cast<unsigned char>(text[i]));
                ++i;
            }
            // Both branches above stop at the limit at the latest, so a piece holds at most 64
            // bytes even when it mixes runs and numbers. The second test keeps a '+' from being
            // written with no string after it, which ReadString rejects: 128 bytes make two pieces
            // and one '+'.
            if (i - pieceStart >= kLineLength && i < text.size()) {
                out_ += " +";
                NewLine(level + 1);
                pieceStart = i;
            }
        }
    }

    void WriteBinary(const std::vector<std::uint8_t>& bytes, int level) {
        static const char kHex[] = "0123456789ABCDEF";
        out_ += '{';
        // 31 bytes stay on the line of the brace; 32 already move to a line of their own, and 40
        // make lines of 32 and 8. The test on i also breaks before byte 0, so '{' ends its line.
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
            // The line break is the only separator between elements. It also keeps neighbouring
            // strings apart, since the lexer joins quoted runs that touch.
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
        // 'inherited' and 'inline' count as a start so that ReadObject meets them and reports them
        // as unsupported, instead of ReadProperty taking them for property names.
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
        if (Current().IsKeyword("inherited") || Current().IsKeyword("inline"))
            Fail("inherited and inline objects are not supported");
        if (!Current().IsKeyword("object")) Expected("'object'");
        lexer_.Next();
        StoredObject object;
        // Whether the first name is the object's or the class's shows only at the next token, so
        // it is held as the class and moved when ':' follows: 'object Form1: TForm1' first puts
        // Form1 in ClassName.
        object.ClassName = ReadName("an object name or class name");
        if (Current().IsChar(':')) {
            lexer_.Next();
            object.Name = object.ClassName;
            object.ClassName = ReadName("a class name after ':'");
        }
        if (Current().IsChar('[')) Fail("object positions ([n]) are not supported");
        // Properties come before children: once the first child is read, a property can no longer
        // follow and is reported as a missing 'end'. Truncated text stops the loop too, because
        // ReadProperty fails at the end of text.
        while (!AtObjectStart() && !Current().IsKeyword("end"))
            object.Properties.push_back(ReadProperty());
        while (AtObjectStart()) object.Children.push_back(ReadObject());
        if (!Current().IsKeyword("end")) Expected("'end'");
        lexer_.Next();
        return object;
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
            case StoredFormToken::Kind::String:
                return ReadString();
            case StoredFormToken::Kind::Symbol:
                return ReadSymbolValue();
            case StoredFormToken::Kind::Char:
                if (token.IsChar('(')) return ReadList();
                if (token.IsChar('[')) return ReadSet();
                if (token.IsChar('<')) return ReadCollection();
                // '{' must still be current and the lexer just past it: calling Next() first would
                // split the hexadecimal digits into names and numbers. ReadHexUntilBrace itself
                // moves on to the token after '}'.
                if (token.IsChar('{')) return StoredValue::MakeBinary(lexer_.ReadHexUntilBrace());
                break;
            case StoredFormToken::Kind::EndOfText:
                break;
        }
        Expected("a value");
    }

    // Strings on several lines joined with '+'.
    StoredValue ReadString() {
        std::string text = Current().Text;
        lexer_.Next();
        while (Current().IsChar('+')) {
            lexer_.Next();
            if (Current().TokenKind != StoredFormToken::Kind::String)
                Expected("a string after '+'");
            text += Current().Text;
            lexer_.Next();
        }
        return StoredValue::MakeString(text);
    }

    StoredValue ReadSymbolValue() {
        const StoredFormToken& token = Current();
        StoredValue value;
        // Null and nil match no branch and leave the default-constructed value, which stands for
        // Null.
        if (token.IsKeyword("True"))
            value = StoredValue::MakeBoolean(true);
        else if (token.IsKeyword("False"))
            value = StoredValue::MakeBoolean(false);
        else if (!token.IsKeyword("Null") && !token.IsKeyword("nil"))
            value = StoredValue::MakeIdentifier(token.Text);
        lexer_.Next();
        return value;
    }

    StoredValue ReadList() {
        StoredFormDepth nesting(depth_, [this] { FailTooDeep(); });
        lexer_.Next();
        // No commas are expected: '(1 2)' has two elements and '()' none. A missing ')' ends in
        // ReadValue, which finds no value at the end of the text.
        std::vector<StoredValue> elements;
        while (!Current().IsChar(')')) elements.push_back(ReadValue());
        lexer_.Next();
        return StoredValue::MakeList(std::move(elements));
    }

    StoredValue ReadSet() {
        lexer_.Next();
        std::vector<std::string> names;
        // The empty set is handled apart because the loop below demands an element first and after
        // every comma, which makes '[a,]' an error.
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
