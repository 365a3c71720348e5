/*
 * Turns the text form into steps for a sink, and a stored object into text. The parser is
 * recursive descent with one token of lookahead: ReadObject calls itself for children, and
 * ReadProperty and ReadValue call each other through collections. The sink hears steps while
 * reading goes on; a tree results when the sink is a StoredFormTreeBuilder. The reading methods
 * start on the first token of their construct and leave the token after it current. In the other
 * direction SendStoredObject drives a TextFormWriter, whose output a small adapter gathers in a
 * string.
 */
#include "StoredFormText.h"

#include <cstdint>
#include <limits>

#include "StoredFormError.h"
#include "StoredFormOutput.h"
#include "StoredFormTextLexer.h"
#include "StoredFormTextNames.h"
#include "StoredFormTextWriter.h"
#include "StoredFormTree.h"

namespace htmlpopup {

namespace {

// Reads a form from text and tells its steps to a sink.
class TextFormParser {
public:
    // The lexer's constructor already reads the first token, so building a parser can throw.
    explicit TextFormParser(std::string_view text) : lexer_(text) {}

    void ReadRoot(StoredFormSink& sink) {
        sink_ = &sink;
        ReadObject();
        if (Current().TokenKind != StoredFormToken::Kind::EndOfText)
            Fail("unexpected " + Current().Describe() + " after the root object's 'end'");
    }

    // Fails with `message` on the line of the current token.
    [[noreturn]] void Fail(const std::string& message) const { lexer_.Fail(message); }

private:
    const StoredFormToken& Current() const { return lexer_.Current(); }
    [[noreturn]] void FailTooDeep() const { Fail(StoredFormTooDeepMessage()); }

    [[noreturn]] void Expected(const std::string& what) const {
        Fail("expected " + what + ", found " + Current().Describe());
    }

    bool AtObjectStart() const {
        return Current().IsKeyword("object") || Current().IsKeyword("inherited") ||
               Current().IsKeyword("inline");
    }

    // Refuses dotted names, which the lexer hands over as one Symbol: A.B can name a property but
    // not an object or a class.
    std::string ReadName(const std::string& what) {
        if (Current().TokenKind != StoredFormToken::Kind::Symbol ||
            !IsPlainStoredFormName(Current().Text))
            Expected(what);
        std::string name = Current().Text;
        lexer_.Next();
        return name;
    }

    void ReadObject() {
        // depth_ is shared with lists and collections, so a mix of them counts against one limit.
        StoredFormDepth nesting(depth_, [this] { FailTooDeep(); });
        if (!AtObjectStart()) Expected("'object'");
        StoredObjectHeader header;
        header.Inherited = Current().IsKeyword("inherited");
        header.Inline = Current().IsKeyword("inline");
        lexer_.Next();
        header.ClassName = ReadName("an object name or class name");
        // The first name is the class unless ':' follows: "object Form1: TForm1" puts Form1 in
        // ClassName, then moves it to Name, while "object TForm1" leaves Name empty.
        if (Current().IsChar(':')) {
            lexer_.Next();
            header.Name = header.ClassName;
            header.ClassName = ReadName("a class name after ':'");
        }
        if (Current().IsChar('[')) header.Position = ReadPosition();
        sink_->BeginObject(header);
        while (!AtObjectStart() && !Current().IsKeyword("end")) ReadProperty();
        // Properties come before children: after a child, a further property name matches neither
        // loop and fails as a missing 'end'.
        sink_->EndProperties();
        while (AtObjectStart()) ReadObject();
        if (!Current().IsKeyword("end")) Expected("'end'");
        lexer_.Next();
        sink_->EndObject();
    }

    // [n], the object's place among its parent's objects.
    std::int32_t ReadPosition() {
        lexer_.Next();
        if (Current().TokenKind != StoredFormToken::Kind::Integer)
            Expected("the object's position after '['");
        const std::int64_t position = Current().Integer;
        // Checked in 64 bits before the cast, since the token can hold more than the result:
        // [3000000000] fails here.
        if (position < std::numeric_limits<std::int32_t>::min() ||
            position > std::numeric_limits<std::int32_t>::max())
            Fail("object position " + std::to_string(position) + " out of range");
        lexer_.Next();
        if (!Current().IsChar(']')) Expected("']' after the object's position");
        lexer_.Next();
        return static_cast<std::int32_t>(position);
    }

    void ReadProperty() {
        if (Current().TokenKind != StoredFormToken::Kind::Symbol) Expected("a property name");
        const std::string name = Current().Text;
        lexer_.Next();
        if (!Current().IsChar('=')) Expected("'=' after property '" + name + "'");
        lexer_.Next();
        sink_->Property(name);
        ReadValue();
    }

    // Lists and collections tell their own steps as they are read; the other kinds reach the sink
    // as one finished value. The end of text fails here too, which is what stops ReadList's loop
    // when ')' is missing.
    void ReadValue() {
        const StoredFormToken& token = Current();
        switch (token.TokenKind) {
            case StoredFormToken::Kind::Integer:
                return TakeValue(StoredValue::MakeInteger(token.Integer));
            case StoredFormToken::Kind::Number:
                return TakeValue(token.Number);
            case StoredFormToken::Kind::String:
                return sink_->Value(ReadString());
            case StoredFormToken::Kind::Symbol:
                return TakeValue(SymbolValue(token));
            case StoredFormToken::Kind::Char:
                if (token.IsChar('(')) return ReadList();
                if (token.IsChar('[')) return sink_->Value(ReadSet());
                if (token.IsChar('<')) return ReadCollection();
                if (token.IsChar('{'))
                    return sink_->Value(StoredValue::MakeBinary(lexer_.ReadHexUntilBrace()));
                break;
            case StoredFormToken::Kind::EndOfText:
                break;
        }
        Expected("a value");
    }

    // Tells `value`, made of the current token, and moves past the token.
    void TakeValue(const StoredValue& value) {
        // The sink comes first: `value` may refer to the Number inside the current token, which
        // Next() resets.
        sink_->Value(value);
        lexer_.Next();
    }

    // Strings on several lines joined with '+'; a wide string when any part needs
    // one.
    StoredValue ReadString() {
        // Both forms are gathered side by side, since a later part may be the first to need a wide
        // string. With 'ab' + #300 that shows at the second part, where Text holds only two
        // characters and Wide all three.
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

    static StoredValue SymbolValue(const StoredFormToken& token) {
        if (token.IsKeyword("True")) return StoredValue::MakeBoolean(true);
        if (token.IsKeyword("False")) return StoredValue::MakeBoolean(false);
        if (token.IsKeyword("nil")) return StoredValue::MakeNil();
        if (token.IsKeyword("Null")) return StoredValue();
        return StoredValue::MakeIdentifier(token.Text);
    }

    void ReadList() {
        StoredFormDepth nesting(depth_, [this] { FailTooDeep(); });
        lexer_.Next();
        // White space alone separates the elements: (1 2) tells BeginList, two values and EndList,
        // while a comma fails as no value.
        sink_->BeginList();
        while (!Current().IsChar(')')) ReadValue();
        lexer_.Next();
        sink_->EndList();
    }

    StoredValue ReadSet() {
        lexer_.Next();
        std::vector<std::string> names;
        // The empty set is handled apart because the loop below wants a name on every pass; that
        // is also why [a,] fails.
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

    // Items add no depth of their own, as the collection around them is counted. An item without
    // its 'end' stops in ReadProperty, which fails at the end of text.
    void ReadCollection() {
        StoredFormDepth nesting(depth_, [this] { FailTooDeep(); });
        lexer_.Next();
        sink_->BeginCollection();
        while (!Current().IsChar('>')) {
            if (!Current().IsKeyword("item")) Expected("'item' or '>' in a collection");
            lexer_.Next();
            if (Current().IsChar('[')) Fail("ordered collection items ([n]) are not supported");
            sink_->BeginItem();
            while (!Current().IsKeyword("end")) ReadProperty();
            lexer_.Next();
            sink_->EndItem();
        }
        lexer_.Next();
        sink_->EndCollection();
    }

    StoredFormTextLexer lexer_;
    int depth_ = 0;
    // Not owned; ReadRoot sets it before any other reading method uses it.
    StoredFormSink* sink_ = nullptr;
};

// Appends what a writer hands over to a string.
class StringOutput final : public StoredFormOutput {
public:
    explicit StringOutput(std::string& text) : text_(text) {}
    void Write(const char* data, std::size_t size) override { text_.append(data, size); }

private:
    std::string& text_;
};

}  // namespace

std::string WriteTextForm(const StoredObject& root) {
    std::string text;
    StringOutput output(text);
    TextFormWriter writer(output);
    // Closing the root object makes the writer flush, so `text` is complete once this returns.
    SendStoredObject(root, writer);
    return text;
}

void ReadTextForm(std::string_view text, StoredFormSink& sink) {
    TextFormParser(text).ReadRoot(sink);
}

StoredObject ReadTextForm(std::string_view text) {
    TextFormParser parser(text);
    // The builder's refusals go through the parser so that they name a line. The callback refers
    // to the parser, which must therefore outlive the builder and is declared first.
    StoredFormTreeBuilder builder(text.size(),
                                  [&parser](const std::string& message) { parser.Fail(message); });
    parser.ReadRoot(builder);
    return builder.TakeRoot();
}

}  // namespace htmlpopup
