// Wide and UTF-8 strings: kept in their own kind in the binary form, written as
// character numbers in the text, read back from the text as wide strings; and
// turned into Windows-1252 where properties take them, with the loss reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component.h"
#include "StoredFormApply.h"
#include "StoredFormBinary.h"
#include "StoredFormTestSupport.h"
#include "StoredFormText.h"

namespace htmlpopup {
namespace {

// The bytes are taken as they are, so the tests can also pass sequences that are not valid UTF-8.
StoredValue Utf8(const std::string& bytes) {
    return StoredValue::MakeUtf8String(bytes);
}

// Writes an object with this one property and cuts away the "object T" line and the closing "end".
// The indent and the line break stay in the result. The search for "end" runs from the back, so
// the same letters inside a value do not cut it short.
std::string CaptionLine(const StoredValue& value) {
    const std::string text = WriteTextForm(Object("", "T", {Prop("Caption", value)}));
    const std::size_t start = text.find('\n') + 1;
    return text.substr(start, text.rfind("end") - start);
}

TEST(StoredFormUnicode, TextSpellsCharactersByNumberAndReadsThemBackWide) {
    struct Case {
        StoredValue Value;
        std::string Line;
    };
    // Characters outside ASCII are written by their decimal UTF-16 number: U+8BED is 0x8BED, so
    // #35821. ASCII runs stay between quotes, with a quote inside them doubled, which is why 'ok'
    // ends in three quotes. A lone surrogate such as 0xDC00 gets its number too (#56320) and must
    // survive reading.
    const Case cases[] = {
        {Wide(u"\u8BED\u8A00"), "  Caption = #35821#35328\n"},
        {Wide(u"Caption: \u042F\u0437\u044B\u043A 'ok'"),
         "  Caption = 'Caption: '#1071#1079#1099#1082' ''ok'''\n"},
        {Wide(u"\u00E9\u8BED"), "  Caption = #233#35821\n"},
        // An emoji is two UTF-16 units, as the platform writes it.
        {Wide(u"\U0001F600"), "  Caption = #55357#56832\n"},
        {Wide(std::u16string(1, char16_t{0xDC00}) + u"\u4E2D"), "  Caption = #56320#20013\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptionLine(c.Value), c.Line);
        // The line is put back into a minimal object, so reading is checked against the expected
        // spelling itself.
        const StoredObject read = ReadTextForm("object T\n" + c.Line + "end\n");
        EXPECT_EQ(read.Properties.at(0).Value, c.Value) << c.Line;
    }
    // A number beyond U+FFFF is one character: a surrogate pair.
    EXPECT_EQ(ReadTextForm("object T\n  S = #128512\nend").Properties.at(0).Value,
              Wide(u"\U0001F600"));
}

TEST(StoredFormUnicode, LongWideStringsAreCutIntoLinesAndJoinedAgain) {
    std::u16string text;
    // Each repeat is spelled #1071#1079#1099'k', 18 characters, so the 30 repeats need 540 and
    // cannot stay on one short line.
    for (int i = 0; i < 30; ++i) text += u"\u042F\u0437\u044Bk";
    const StoredObject form = Object("", "T", {Prop("Caption", Wide(text))});
    const std::string written = WriteTextForm(form);
    // Makes sure the value really was split; otherwise the round trip below would say nothing
    // about joining.
    EXPECT_NE(written.find(" +\n"), std::string::npos);
    EXPECT_EQ(ReadTextForm(written), form);
}

// Binary → binary keeps each kind; text → binary makes a wide string of what
// needs one; binary → text → binary keeps the characters, and the bytes of every
// string that the text tells apart.
TEST(StoredFormUnicode, ChineseAndCyrillicRoundTripByteForByte) {
    // One property for each case: a wide string, a UTF-8 string, a byte string with a character
    // above 127, and a list that mixes wide and byte strings.
    const StoredObject form =
        Object("Form1", "TForm1",
               {Prop("Caption", Wide(u"\u8BED\u8A00 \u042F\u0437\u044B\u043A")),
                Prop("Hint", Utf8("\xE8\xAF\xAD\xE8\xA8\x80")), Prop("Latin", Str("caf\xE9")),
                Prop("Lines", StoredValue::MakeList({Wide(u"\u041F\u0440\u0438"), Str("a")}))});
    const Bytes binary = WriteBinaryForm(form);
    EXPECT_EQ(ReadBinaryForm(binary), form);
    EXPECT_EQ(WriteBinaryForm(ReadBinaryForm(binary)), binary);

    const StoredObject viaText = ReadTextForm(WriteTextForm(form));
    StoredObject expected = form;
    // Index 1 is Hint. Its six UTF-8 bytes are the two characters U+8BED U+8A00; the other
    // properties, Latin among them, must come back in the kind they had.
    expected.Properties[1].Value = Wide(u"\u8BED\u8A00");  // the text makes it wide
    EXPECT_EQ(viaText, expected);
    const Bytes once = WriteBinaryForm(viaText);
    // Compared with `once`, not `binary`: Hint has already become wide there, so a further pass
    // through the text must change nothing.
    EXPECT_EQ(WriteBinaryForm(ReadTextForm(WriteTextForm(ReadBinaryForm(once)))), once);
}

TEST(StoredFormUnicode, MalformedUtf8HasNoTextSpelling) {
    // 0xC3 opens a two-byte sequence that never ends. The text form refuses it and names the
    // property, while the binary form keeps the bytes as they are.
    const StoredObject form = Object("", "T", {Prop("V", Utf8("a\xC3"))});
    EXPECT_EQ(FailureOf([&] { WriteTextForm(form); }),
              "Stored form: cannot write as text: the UTF-8 string of 'V' is malformed");
    EXPECT_EQ(ReadBinaryForm(WriteBinaryForm(form)), form);
}

// Keeps what it is given, as a Windows-1252 property would.
class Receiver : public TComponent {
public:
    using TComponent::TComponent;
    // Kept in order of arrival, so comparing the whole list also catches a missing, extra or
    // misplaced property.
    StoredProperties Received;
    bool ReadProperty(const std::string& name, const StoredValue& value) override {
        Received.push_back({name, value});
        return true;
    }
};

TEST(StoredFormApplyUnicode, PropertiesGetWindows1252AndTheLossIsReported) {
    // Lost counts every replaced character, repeats included; Characters holds each different one
    // once, as UTF-8.
    struct Case {
        StoredValue Value;
        std::string Received;
        std::size_t Lost;
        std::string Characters;
    };
    // In the second case three characters become '?', but the repeated U+8BED is listed once. An
    // emoji counts as one character although it takes two UTF-16 units. In malformed UTF-8 each
    // bad byte counts, so C0 80 gives two '?' and a single U+FFFD in the list.
    const Case cases[] = {
        {Wide(u"h\u00E9\u20AC"), "h\xE9\x80", 0, ""},
        {Wide(u"\u8BED\u8A00\u8BED."), "???.", 3, "\u8BED\u8A00"},
        {Wide(u"\u4E2D\U0001F600"), "??", 2, "\u4E2D\U0001F600"},
        {Wide(std::u16string(1, char16_t{0xDC00})), "?", 1, "\uFFFD"},
        {Utf8("h\xC3\xA9\xE2\x82\xAC"), "h\xE9\x80", 0, ""},
        {Utf8("\xFF"
              "a\xC3"),
         "?a?", 2, "\uFFFD"},
        {Utf8("\xC0\x80"), "??", 2, "\uFFFD"},
    };
    for (const Case& c : cases) {
        Receiver receiver(nullptr);
        receiver.Name = "Form1";
        std::vector<StoredStringLoss> losses;
        // No path is given here, so the report must take its prefix from the component's Name:
        // "Form1.Caption".
        ApplyProperties(receiver, {Prop("Caption", c.Value)}, nullptr, {},
                        [&](const StoredStringLoss& loss) { losses.push_back(loss); });
        EXPECT_EQ(receiver.Received, (StoredProperties{Prop("Caption", Str(c.Received))}));
        // One report covers a whole property however many characters were lost, and none comes
        // when nothing was. The check is fatal because losses[0] is read below.
        ASSERT_EQ(losses.size(), c.Lost ? 1u : 0u) << c.Received;
        if (!c.Lost) continue;
        EXPECT_EQ(losses[0].Property, "Form1.Caption");
        EXPECT_EQ(losses[0].Count, c.Lost);
        EXPECT_EQ(losses[0].Characters, c.Characters);
    }
}

TEST(StoredFormApplyUnicode, ListsAndCollectionItemsAreConvertedAndOneLineSaysWhat) {
    Receiver receiver(nullptr);
    std::vector<std::string> messages;
    const StoredStringLossHook hook = [&](const StoredStringLoss& loss) {
        messages.push_back(loss.Message());
    };
    // This receiver has no Name; the path "HTMLPopup1" passed here supplies the prefix of the
    // messages.
    ApplyProperties(
        receiver,
        {Prop("Text.Strings", StoredValue::MakeList({Wide(u"\u042F\u0437"), Str("ok")})),
         Prop("Items",
              StoredValue::MakeCollection({{Prop("Name", Utf8("\xE8\xAF\xAD\xE8\xA8\x80"))}})),
         Prop("Plain", Str("no loss"))},
        nullptr, "HTMLPopup1", hook);
    EXPECT_EQ(
        receiver.Received,
        (StoredProperties{Prop("Text.Strings", StoredValue::MakeList({Str("??"), Str("ok")})),
                          Prop("Items", StoredValue::MakeCollection({{Prop("Name", Str("??"))}})),
                          Prop("Plain", Str("no loss"))}));
    // Losses inside a list or a collection are reported under the outer property: the item's Name
    // shows up as "HTMLPopup1.Items". Plain lost nothing and has no message.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "HTMLPopup1.Text.Strings: 2 characters that Windows-1252 lacks became '?': "
                  "\u042F\u0437",
                  "HTMLPopup1.Items: 2 characters that Windows-1252 lacks became '?': "
                  "\u8BED\u8A00"}));
    // Without a hook the strings are converted all the same.
    Receiver quiet(nullptr);
    ApplyProperties(quiet, {Prop("Caption", Wide(u"\u8BED"))});
    EXPECT_EQ(quiet.Received, (StoredProperties{Prop("Caption", Str("?"))}));
}

}  // namespace
}  // namespace htmlpopup
