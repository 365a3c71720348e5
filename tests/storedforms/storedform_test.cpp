/*
 * Round-trip, exact-output and failure tests for stored forms, an object tree kept either as
 * binary starting with "TPF0" or as indented text. Trees built with the support helpers go through
 * the writers and readers and are compared with hand-written bytes or text, so a mistake shared by
 * a reader and its writer still shows. Further tests feed damaged, oversized and too deeply nested
 * input and compare the exact message, including its byte offset or line number. The last group
 * applies stored properties to live components and collects them back. The tests share no state;
 * each builds its own trees and streams.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Exception.h"
#include "StoredFormApply.h"
#include "StoredFormBinary.h"
#include "StoredFormTestSupport.h"
#include "StoredFormText.h"

namespace htmlpopup {
namespace {

// Because 7 is odd, i * 7 + 3 takes 256 different values modulo 256 before it repeats. The 300
// bytes used in the sample therefore contain every possible byte value, zero included, and a
// swapped or dropped byte changes the result.
Bytes Counted(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// A form with every value kind, a collection of two pictures and nested children.
StoredObject SampleForm() {
    // Each pair sits on one side of a width limit: -128 and 127 still fit one byte, -129 and 128
    // need two, and so on up to the 64-bit extremes. The limits are taken from long long because
    // all elements of the braced list must have the same type, and std::int64_t is plain long on
    // some platforms.
    std::vector<StoredValue> boundaries;
    for (std::int64_t v :
         {-128LL, 127LL, -129LL, 128LL, -32768LL, 32767LL, -32769LL, 32768LL, 2147483647LL,
          -2147483648LL, 2147483648LL, -2147483649LL, std::numeric_limits<long long>::min(),
          std::numeric_limits<long long>::max()})
        boundaries.push_back(Int(v));
    // Dotted names such as Picture.Data are ordinary property names here; nothing nests because of
    // the dot. The 300 bytes are too many for one line of text, which holds 32, so the multi-line
    // layout is exercised too.
    StoredProperties info = {Prop("Picture.Stretch", StoredValue::MakeBoolean(false)),
                             Prop("Picture.Frame", Int(1)),
                             Prop("Picture.Data", StoredValue::MakeBinary(Counted(300))),
                             Prop("Name", Str("INFO")), Prop("Tag", Int(0))};
    StoredProperties logo = {Prop("Picture.Stretch", StoredValue::MakeBoolean(true)),
                             Prop("Picture.Frame", Int(2)),
                             Prop("Picture.Data", StoredValue::MakeBinary({0x47, 0x49, 0x46})),
                             Prop("Name", Str("Logo")), Prop("Tag", Int(-7))};
    StoredObject container =
        Object("PictureContainer1", "TPictureContainer",
               {Prop("Items", StoredValue::MakeCollection({info, logo})), Prop("Left", Int(8))});
    StoredObject button = Object("Button5", "TButton",
                                 {Prop("Caption", Str("Show message")), Prop("TabOrder", Int(2)),
                                  Prop("OnClick", Ident("Button5Click"))});
    // The second child has an empty name. The text form then has only a class after `object`, so
    // the reader must not take that single word for the object's name.
    StoredObject group = Object("GroupBox1", "TGroupBox", {Prop("Caption", Str("Design time"))},
                                {button, Object("", "TUnnamed", {})});
    // Awkward values are gathered here on purpose. Caption mixes a quote, bytes above 0x7F,
    // control characters and a literal "#39" that must stay three characters instead of becoming a
    // character code. Long has 371 bytes, too many for the short string's one-byte length. NoItems
    // and OneEmptyItem differ only by an item without properties, and a null and an empty list
    // stand inside Text.Strings; each must keep its identity.
    return Object(
        "Form1", "TForm1",
        {Prop("Left", Int(354)), Prop("Caption", Str("It's \xE9t\xE9 \x80 \"x\"\t\r\n#39")),
         Prop("Empty", Str("")),
         Prop("Long", Str(std::string(300, 'a') + "'" + std::string(70, '\x01'))),
         Prop("Color", Ident("clBtnFace")), Prop("Visible", StoredValue::MakeBoolean(true)),
         Prop("Enabled", StoredValue::MakeBoolean(false)),
         Prop("Font.Style", StoredValue::MakeSet({"fsBold", "fsItalic"})),
         Prop("NoStyle", StoredValue::MakeSet({})), Prop("Nothing", StoredValue()),
         Prop("Text.Strings",
              StoredValue::MakeList({Str("<IMG src=\"INFO\">"), Str(""), StoredValue(),
                                     StoredValue::MakeList({Int(1), Ident("clRed")}),
                                     StoredValue::MakeList({})})),
         Prop("Numbers", StoredValue::MakeList(boundaries)),
         Prop("Small", StoredValue::MakeBinary({0x00, 0xFF})),
         Prop("None", StoredValue::MakeBinary({})),
         Prop("NoItems", StoredValue::MakeCollection({})),
         Prop("OneEmptyItem", StoredValue::MakeCollection({{}}))},
        {container, group});
}

// Comparing trees alone would miss differences that tree equality ignores, so the crossed checks
// compare output: binary written from the text reading must match byte for byte, and likewise for
// text.
TEST(StoredForm, SampleRoundTripsThroughBothFormsAndBetweenThem) {
    const StoredObject form = SampleForm();
    const Bytes binary = WriteBinaryForm(form);
    const std::string text = WriteTextForm(form);
    EXPECT_EQ(ReadBinaryForm(binary), form);
    EXPECT_EQ(ReadTextForm(text), form);
    EXPECT_EQ(WriteBinaryForm(ReadTextForm(text)), binary);
    EXPECT_EQ(WriteTextForm(ReadBinaryForm(binary)), text);
    // Everything outside printable ASCII must be written as a # code. A byte such as 0xE9 fails
    // this check whether char is signed (negative, below 0x20) or unsigned (above 0x7E).
    for (char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << int(c);
}

// The smallest tag that holds each value, and its little-endian payload.
TEST(StoredForm, IntegersTakeTheSmallestTag) {
    // `encoded` includes the tag byte, so {3, 0x7F, 0xFF} is tag 3 followed by 0xFF7F, which is
    // -129 in two's complement.
    struct Case {
        std::int64_t value;
        Bytes encoded;
    };
    const Case cases[] = {
        {0, {2, 0x00}},
        {-128, {2, 0x80}},
        {127, {2, 0x7F}},
        {128, {3, 0x80, 0x00}},
        {-129, {3, 0x7F, 0xFF}},
        {-32768, {3, 0x00, 0x80}},
        {32767, {3, 0xFF, 0x7F}},
        {32768, {4, 0x00, 0x80, 0x00, 0x00}},
        {-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
        {2147483647, {4, 0xFF, 0xFF, 0xFF, 0x7F}},
        {-2147483648LL, {4, 0x00, 0x00, 0x00, 0x80}},
        {2147483648LL, {19, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
        {-2147483649LL, {19, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {std::numeric_limits<std::int64_t>::min(), {19, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        {std::numeric_limits<std::int64_t>::max(),
         {19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        const StoredObject object = Object("", "T", {Prop("V", Int(c.value))});
        // Signature, class name "T" with its length, zero length for the empty object name, then
        // the property name "V". That is nine bytes, so the value begins at byte 9, an offset the
        // error messages in later tests rely on. The two zeros added at the end close the property
        // list and the child list.
        Bytes expected = {'T', 'P', 'F', '0', 1, 'T', 0, 1, 'V'};
        expected.insert(expected.end(), c.encoded.begin(), c.encoded.end());
        expected.insert(expected.end(), {0, 0});
        EXPECT_EQ(WriteBinaryForm(object), expected) << c.value;
        EXPECT_EQ(ReadBinaryForm(expected), object) << c.value;
        EXPECT_EQ(ReadTextForm(WriteTextForm(object)), object) << c.value;
    }
}

TEST(StoredForm, BinaryBytesAsWrittenByHand) {
    // Names carry a one-byte length, and binary data a four-byte little-endian count. The lists
    // have no count: a zero byte where the next entry would start ends them. This is why several
    // zeros follow one another, for instance one for an item's properties and another for the
    // collection.
    const Bytes stream = {
        'T',  'P', 'F', '0',                                                       // signature
        6,    'T', 'T', 'h', 'i', 'n',  'g',  6,    'T', 'h', 'i', 'n', 'g', '1',  // class, name
        12,   'P', 'i', 'c', 't', 'u',  'r',  'e',  '.', 'D', 'a', 't', 'a',       // property
        0x0A, 3,   0,   0,   0,   0xAA, 0xBB, 0xCC,                                // binary
        4,    'N', 'a', 'm', 'e', 6,    4,    'I',  'N', 'F', 'O',                 // short string
        3,    'T', 'a', 'g', 3,   0x2C, 0x01,                                      // int16 300
        5,    'I', 't', 'e', 'm', 's',  14,                                        // collection
        1,    4,   'N', 'a', 'm', 'e',  6,    1,    'A', 0,                        //   item
        1,    0,                                                                   //   empty item
        0,                                                                         // end of items
        5,    'S', 't', 'y', 'l', 'e',  11,   6,    'f', 's', 'B', 'o', 'l', 'd', 0,  // set
        5,    'L', 'i', 'n', 'e', 's',  1,    6,    1,   'a', 13,  8,   0,  // list: a, nil, False
        1,    'X', 0,                                                       // null
        0,                                                                  // end of properties
        6,    'T', 'C', 'h', 'i', 'l',  'd',  0,    0,   0,                 // unnamed child
        0,                                                                  // end of children
    };
    // Null appears in two places because it is encoded in two ways. As the value of X it is tag 0,
    // but inside Lines a 0 would end the list, so there it is written as 13.
    const StoredObject object = Object(
        "Thing1", "TThing",
        {Prop("Picture.Data", StoredValue::MakeBinary({0xAA, 0xBB, 0xCC})),
         Prop("Name", Str("INFO")), Prop("Tag", Int(300)),
         Prop("Items", StoredValue::MakeCollection({{Prop("Name", Str("A"))}, {}})),
         Prop("Style", StoredValue::MakeSet({"fsBold"})),
         Prop("Lines",
              StoredValue::MakeList({Str("a"), StoredValue(), StoredValue::MakeBoolean(false)})),
         Prop("X", StoredValue())},
        {Object("", "TChild", {})});
    EXPECT_EQ(WriteBinaryForm(object), stream);
    EXPECT_EQ(ReadBinaryForm(stream), object);
}

// The short string tag 6 has a one-byte length and so stops at 255; one byte more switches to tag
// 12 with a four-byte count.
TEST(StoredForm, LongStringsTakeAThirtyTwoBitCount) {
    const StoredObject object = Object("", "T", {Prop("S", Str(std::string(256, 'z')))});
    const Bytes stream = WriteBinaryForm(object);
    // The terms are signature, class name, empty object name, property name, tag, count,
    // characters and the two closing zeros, 272 in all. It is an ASSERT because the lines after it
    // index into the stream and would read out of bounds if it were shorter.
    ASSERT_EQ(stream.size(), 4u + 2 + 1 + 2 + 1 + 4 + 256 + 2);
    EXPECT_EQ(stream[9], 12);
    EXPECT_EQ(Bytes(stream.begin() + 10, stream.begin() + 14), (Bytes{0x00, 0x01, 0x00, 0x00}));
    const StoredObject shorter = Object("", "T", {Prop("S", Str(std::string(255, 'z')))});
    EXPECT_EQ(WriteBinaryForm(shorter)[9], 6);
}

// Encodings the writer never uses for these values but the reader takes, and the
// wide and UTF-8 strings, kept as stored: the value after "V".
TEST(StoredForm, ReaderTakesEveryStringAndIntegerEncoding) {
    struct Case {
        Bytes value;
        StoredValue expected;
    };
    // Tag 18 counts 16-bit units, tag 20 counts bytes. U+1F600 is therefore two units, D83D DE00,
    // stored as 3D D8 00 DE, and makes a count of 3 together with U+4E2D. A lone surrogate and
    // malformed UTF-8 are kept unchanged, not rejected or replaced. The "\xFF" literal is split
    // before the "a" because a hexadecimal escape would otherwise swallow that letter as another
    // digit.
    const Case cases[] = {
        {{4, 5, 0, 0, 0}, Int(5)},
        {{3, 0xFF, 0xFF}, Int(-1)},
        {{19, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Int(-2)},
        {{12, 3, 0, 0, 0, 'a', 'b', 'c'}, Str("abc")},
        {{18, 3, 0, 0, 0, 'h', 0, 0xE9, 0x00, 0xAC, 0x20}, Wide(u"h\u00E9\u20AC")},
        {{18, 3, 0, 0, 0, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE}, Wide(u"\u4E2D\U0001F600")},
        {{18, 1, 0, 0, 0, 0x00, 0xDC}, Wide(std::u16string(1, char16_t{0xDC00}))},
        {{20, 6, 0, 0, 0, 'h', 0xC3, 0xA9, 0xE2, 0x82, 0xAC},
         StoredValue::MakeUtf8String("h\xC3\xA9\xE2\x82\xAC")},
        {{20, 3, 0, 0, 0, 0xFF, 'a', 0xC3},
         StoredValue::MakeUtf8String("\xFF"
                                     "a\xC3")},
        {{13}, StoredValue()},
    };
    for (const Case& c : cases) {
        const StoredObject object = ReadBinaryForm(StreamWithValue(c.value));
        ASSERT_EQ(object.Properties.size(), 1u);
        EXPECT_EQ(object.Properties[0].Value, c.expected) << int(c.value[0]);
        // Only the wide and UTF-8 strings come back out with the bytes they had. The other cases
        // are deliberately wider than needed, so writing them again gives a different stream:
        // Int(5) read from tag 4 would go out as tag 2 with one byte.
        const bool unicode = c.value[0] == 18 || c.value[0] == 20;
        if (unicode) {
            EXPECT_EQ(WriteBinaryForm(object), StreamWithValue(c.value)) << int(c.value[0]);
        }
    }
}

TEST(StoredForm, TextAsWrittenByHand) {
    // Forty bytes are one full line of 32 and a rest of 8, which shows both the line break and the
    // closing brace directly after the last digits.
    Bytes forty(40);
    for (int i = 0; i < 40; ++i) forty[i] = static_cast<std::uint8_t>(i);
    const StoredObject object = Object(
        "Form1", "TForm1",
        {Prop("Caption", Str("It's \xE9")), Prop("Left", Int(-5)),
         Prop("Visible", StoredValue::MakeBoolean(true)),
         Prop("Font.Style", StoredValue::MakeSet({"fsBold", "fsItalic"})),
         Prop("Lines", StoredValue::MakeList({Str("a"), Ident("clRed"), Int(1)})),
         Prop("Data", StoredValue::MakeBinary(forty)), Prop("Long", Str(std::string(70, 'x'))),
         Prop("Gone", StoredValue())},
        {Object("PictureContainer1", "TPictureContainer",
                {Prop("Items", StoredValue::MakeCollection(
                                   {{Prop("Picture.Data", StoredValue::MakeBinary({0x0A, 0xB0})),
                                     Prop("Name", Str("INFO")), Prop("Tag", Int(0))}}))})});
    // A quote inside a string is doubled, and 0xE9 leaves the quotes as #233. Strings longer than
    // 64 characters start on their own line and are joined with " +", so 70 characters become 64
    // and 6. The space after "Long =" is part of the expected output. Closing brackets follow the
    // last element without a line break, and two bytes of binary data stay on the property's line.
    const std::string text =
        "object Form1: TForm1\n"
        "  Caption = 'It''s '#233\n"
        "  Left = -5\n"
        "  Visible = True\n"
        "  Font.Style = [fsBold, fsItalic]\n"
        "  Lines = (\n"
        "    'a'\n"
        "    clRed\n"
        "    1)\n"
        "  Data = {\n"
        "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
        "    2021222324252627}\n"
        "  Long = \n"
        "    '" +
        std::string(64, 'x') +
        "' +\n"
        "    'xxxxxx'\n"
        "  Gone = Null\n"
        "  object PictureContainer1: TPictureContainer\n"
        "    Items = <\n"
        "      item\n"
        "        Picture.Data = {0AB0}\n"
        "        Name = 'INFO'\n"
        "        Tag = 0\n"
        "      end>\n"
        "  end\n"
        "end\n";
    EXPECT_EQ(WriteTextForm(object), text);
    EXPECT_EQ(ReadTextForm(text), object);
}

// What form files hold besides what the writer produces.
TEST(StoredForm, TextReaderTakesTheOtherSpellings) {
    // Keywords match in any letter case, lines may end in CR LF, and the last newline may be
    // absent. In S, #$41 is hexadecimal for "A", while #8364 and #20013 do not fit a byte, so the
    // whole string becomes wide. R has only the raw byte 0xE9 and stays a byte string. `nil` gives
    // the same value as Null, and "TX END" on one line shows that line breaks do not separate
    // tokens.
    const std::string text =
        "OBJECT TForm1\r\n"
        "  S = 'a'#$41 + #8364#20013'b'\r\n"
        "  R = 'caf\xE9'\r\n"
        "  N = nil\r\n"
        "  H = $7F\r\n"
        "  B = {0a 0B}\r\n"
        "  Ref = Form2.ImageList1\r\n"
        "  object X: TX END\r\n"
        "End";
    const StoredObject expected = Object(
        "", "TForm1",
        {Prop("S", Wide(u"aA\u20AC\u4E2Db")), Prop("R", Str("caf\xE9")), Prop("N", StoredValue()),
         Prop("H", Int(127)), Prop("B", StoredValue::MakeBinary({0x0A, 0x0B})),
         Prop("Ref", Ident("Form2.ImageList1"))},
        {Object("X", "TX", {})});
    EXPECT_EQ(ReadTextForm(text), expected);
}

TEST(StoredForm, BinaryTruncatedAtEveryByteFailsWithAMessage) {
    const Bytes stream = WriteBinaryForm(SampleForm());
    // The loop stops before the full length, since every proper prefix lacks at least the final
    // zero that ends the root's children.
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        const std::string message = FailureOf([&] { ReadBinaryForm(stream.data(), cut); });
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test that never scans the rest of the message.
        EXPECT_EQ(message.rfind("Stored form: ", 0), 0u) << cut << ": " << message;
    }
}

TEST(StoredForm, TextCutAtEveryCharacterFailsWithAMessage) {
    const std::string text = WriteTextForm(SampleForm());
    // The trailing newline is not needed for a valid form, so cutting there would not fail. The
    // last visible character is the "d" of the root's `end`; a cut just before it leaves "en",
    // which must still be an error.
    const std::size_t lastVisible = text.find_last_not_of(" \n");
    for (std::size_t cut = 0; cut <= lastVisible; ++cut) {
        const std::string message = FailureOf([&] { ReadTextForm(text.substr(0, cut)); });
        EXPECT_EQ(message.rfind("Stored form: line ", 0), 0u) << cut << ": " << message;
    }
    EXPECT_EQ(ReadTextForm(text.substr(0, lastVisible + 1)), SampleForm());
}

TEST(StoredForm, MalformedBinaryFailsWithAClearMessage) {
    struct Case {
        Bytes stream;
        std::string message;
    };
    // The value {8} gives a complete stream of 12 bytes: nine before the value, the tag and two
    // closing zeros. The added byte is therefore at offset 12, as its message says.
    Bytes trailing = StreamWithValue({8});
    trailing.push_back(0);
    // A class name length of 0xF0 or more is read as flags instead: 0xF8 gives flags 8, and 0xF2
    // announces an integer position. A first byte of 0xFF selects a resource header with its type
    // at byte 1, a zero-terminated name at 3 and, for a one-letter name, the data size at byte 7
    // and the form at 11. Offsets count from the start of the input, header included. For {5, 0,
    // 0, 0} the two closing zeros are consumed as payload too, so the data ends at byte 15.
    const Case cases[] = {
        {{}, "Stored form: unexpected end of data at byte 0"},
        {{'T', 'P', 'F', '1', 1, 'T', 0, 0, 0},
         "Stored form: missing signature \"TPF0\" at byte 0"},
        {{'T', 'P', 'F', '0', 0, 0, 0, 0}, "Stored form: empty class name at byte 4"},
        {{'T', 'P', 'F', '0', 0xF8, 1, 'T', 0, 0, 0},
         "Stored form: unknown object flags 8 at byte 4"},
        {{'T', 'P', 'F', '0', 0xF2, 7, 1, 'T', 0, 0, 0},
         "Stored form: expected the object's position (an integer) at byte 5, found tag 7"},
        {StreamWithValue({99}), "Stored form: unknown value tag 99 at byte 9"},
        {StreamWithValue({22}), "Stored form: unknown value tag 22 at byte 9"},
        {StreamWithValue({5, 0, 0, 0}), "Stored form: unexpected end of data at byte 15"},
        {{0xFF}, "Stored form: resource header: unexpected end of data at byte 1"},
        {{0xFF, 0x0B, 0x00, 'T', 0, 0x30, 0x10, 0, 0, 0, 0},
         "Stored form: resource header: the resource type at byte 1 is 11, not 10 (raw data)"},
        {{0xFF, 0x0A, 0x00, 'T', 'F'},
         "Stored form: resource header: the resource name at byte 3 has no terminating 0 byte"},
        {{0xFF, 0x0A, 0x00, 'T', 0, 0x30, 0x10, 4, 0},
         "Stored form: resource header: unexpected end of data at byte 9"},
        {{0xFF, 0x0A, 0x00, 'T', 0, 0x30, 0x10, 5, 0, 0, 0, 'T', 'P', 'F', '0'},
         "Stored form: resource header: the data size at byte 7 is 5 bytes, but 4 bytes follow"},
        {{0xFF, 0x0A, 0x00, 'T', 0, 0x30, 0x10, 4, 0, 0, 0, 'X', 'P', 'F', '0'},
         "Stored form: missing signature \"TPF0\" at byte 11"},
        {StreamWithValue({14, 2, 0, 1, 0, 0}),
         "Stored form: expected a collection item (tag 1) at byte 10, found tag 2 (ordered "
         "items are not supported)"},
        {StreamWithValue({14, 9, 0}),
         "Stored form: expected a collection item (tag 1) at byte 10, found tag 9"},
        {trailing, "Stored form: unexpected data after the root object at byte 12"},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureOf([&] { ReadBinaryForm(c.stream); }), c.message);
}

TEST(StoredForm, OversizedCountsFailWithTheCountAndWhatIsLeft) {
    struct Case {
        std::uint8_t tag;
        std::string message;
    };
    const Case cases[] = {
        {10, "binary value of 4294967280 bytes"},
        {12, "long string of 4294967280 bytes"},
        {18, "wide string of 4294967280 units"},
        {20, "UTF-8 string of 4294967280 bytes"},
    };
    for (const Case& c : cases) {
        // The count F0 FF FF FF is 4294967280 in little-endian order. Tag and count take bytes 9
        // to 13, which leaves "a", "b" and the two closing zeros: the 4 bytes the message reports.
        const Bytes stream = StreamWithValue({c.tag, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b'});
        const std::string message = FailureOf([&] { ReadBinaryForm(stream); });
        EXPECT_EQ(message, "Stored form: " + c.message +
                               " at byte 10 runs past the end of the data (4 bytes left)");
    }
    // A wide string needs two bytes a unit: three units do not fit in five bytes.
    EXPECT_EQ(FailureOf([&] {
                  // The five bytes are the three given here plus the two closing zeros. Comparing
                  // the unit count 3 with 5 directly would let this through; it has to be 6 bytes
                  // against 5.
                  ReadBinaryForm(StreamWithValue({18, 3, 0, 0, 0, 'a', 0, 'b'}));
              }),
              "Stored form: wide string of 3 units at byte 10 runs past the end of the data (5 "
              "bytes left)");
}

// Lists nested `levels` deep inside the root object's one property.
Bytes NestedListStream(std::size_t levels) {
    // Tag 1 opens a list and 0 ends one, so a run of ones followed by as many zeros is a list in a
    // list, with nothing else inside.
    Bytes value(levels, 1);
    value.insert(value.end(), levels, 0);
    return StreamWithValue(value);
}

std::string NestedListText(std::size_t levels) {
    return "object A: T\n  V = " + std::string(levels, '(') + std::string(levels, ')') + "\nend\n";
}

TEST(StoredForm, NestingIsBoundedInBothReadersAndWriters) {
    // The root object is the first level, so 63 lists reach the bound.
    EXPECT_NO_THROW(ReadBinaryForm(NestedListStream(63)));
    EXPECT_NO_THROW(ReadTextForm(NestedListText(63)));
    // The list tags start at byte 9, so the 64th is byte 72, and the reader has just moved past it
    // when it reports byte 73.
    EXPECT_EQ(FailureOf([] { ReadBinaryForm(NestedListStream(64)); }),
              "Stored form: nesting deeper than 64 levels at byte 73");
    EXPECT_EQ(FailureOf([] { ReadTextForm(NestedListText(64)); }),
              "Stored form: line 2: nesting deeper than 64 levels");
    // A million levels must end in an ordinary exception instead of exhausting the call stack,
    // which is what the bound protects against in recursive reading.
    EXPECT_NE(FailureOf([] { ReadBinaryForm(NestedListStream(1000000)); }), "(no exception)");
    EXPECT_NE(FailureOf([] { ReadTextForm(NestedListText(1000000)); }), "(no exception)");

    // Objects inside objects, and collections inside collections.
    Bytes objects = {'T', 'P', 'F', '0'};
    for (int i = 0; i < 100000; ++i) objects.insert(objects.end(), {1, 'T', 0, 0});
    EXPECT_EQ(FailureOf([&] { ReadBinaryForm(objects); }),
              "Stored form: nesting deeper than 64 levels at byte 260");
    std::string textObjects;
    for (int i = 0; i < 100000; ++i) textObjects += "object T\n";
    EXPECT_EQ(FailureOf([&] { ReadTextForm(textObjects); }),
              "Stored form: line 65: nesting deeper than 64 levels");
    std::string collections;
    // Everything stays on one line, so the reported line is 1 however far the reader gets.
    for (int i = 0; i < 100000; ++i) collections += "V = < item ";
    EXPECT_EQ(FailureOf([&] { ReadTextForm("object T " + collections); }),
              "Stored form: line 1: nesting deeper than 64 levels");

    // The innermost empty list and 63 wrappers make 64 lists; with the root object that is level
    // 65, one too many. The writers refuse it because the readers could not load the result.
    StoredValue deep = StoredValue::MakeList({});
    for (int i = 0; i < 63; ++i) deep = StoredValue::MakeList({deep});
    const StoredObject tooDeep = Object("", "T", {Prop("V", deep)});
    EXPECT_EQ(FailureOf([&] { WriteBinaryForm(tooDeep); }),
              "Stored form: cannot write nesting deeper than 64 levels");
    EXPECT_EQ(FailureOf([&] { WriteTextForm(tooDeep); }),
              "Stored form: cannot write as text: nesting deeper than 64 levels");
}

TEST(StoredForm, MalformedTextFailsWithTheLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "line 1: expected 'object', found end of text"},
        {"object A: T\n  Left 5\nend",
         "line 2: expected '=' after property 'Left', found number 5"},
        {"object A: T\n  Left = \nend", "line 3: expected a property name, found end of text"},
        {"object A: T\n  S = 'abc\nend", "line 2: unterminated string"},
        {"object A: T\n  S = 'a' +\nend", "line 3: expected a string after '+', found 'end'"},
        {"object A: T\n  S = #\nend", "line 2: expected a character number after '#'"},
        {"object A: T\n  S = #1114112\nend", "line 2: character number out of range"},
        {"object A: T\n  F = 1.5x\nend", "line 2: malformed number"},
        {"object A: T\n  F = 1.\nend", "line 2: malformed number"},
        {"object A: T\n  F = 1e\nend", "line 2: malformed number"},
        {"object A: T\n  F = 1.19E4932\nend",
         "line 2: number 1.19E4932 is out of the extended (10-byte) range"},
        {"object A: T\n  F = -1e39s\nend",
         "line 2: number -1e39s is out of the single (4-byte) range"},
        {"object A: T\n  F = 9223372036854775808c\nend",
         "line 2: number 9223372036854775808c is out of the currency range"},
        {"object A: T\n  F = 0." + std::string(1001, '7') + "\nend",
         "line 2: number with more than 1000 significant digits"},
        {"object A: T\n  F = 12ab\nend", "line 2: malformed number"},
        {"object A: T\n  I = 9223372036854775808\nend", "line 2: number out of range"},
        {"object A: T\n  B = {0A0\n}\nend",
         "line 2: odd number of hexadecimal digits in binary data"},
        {"object A: T\n  B = {0G}\nend", "line 2: unexpected character 'G' in binary data"},
        {"object A: T\n  B = {\n00", "line 3: unexpected end of text in binary data, expected '}'"},
        {"object A: T\n  E = [a b]\nend", "line 2: expected ',' or ']' in a set, found 'b'"},
        {"object A: T\n  C = <\n  thing end>\nend",
         "line 3: expected 'item' or '>' in a collection, found 'thing'"},
        {"object A: T\n  C = <item [0] end>\nend",
         "line 2: ordered collection items ([n]) are not supported"},
        {"object A: T [x]\nend", "line 1: expected the object's position after '[', found 'x'"},
        {"object A: T [2\nend", "line 2: expected ']' after the object's position, found 'end'"},
        {"object A: T [4294967296]\nend", "line 1: object position 4294967296 out of range"},
        {"\xFF\xFEo",
         "line 1: UTF-16 text (byte-order mark FF FE) is not supported: save the "
         "form as UTF-8 or Windows-1252 text"},
        {"\xEF\xBB\xBFobject A: T\n  S = 'caf\xE9'\nend", "line 2: malformed UTF-8 in a string"},
        {"object : T\nend", "line 1: expected an object name or class name, found ':'"},
        {"object A: T\n  X = @\nend", "line 2: unexpected character '@'"},
        {"object A: T\n  X = 1\nend\nend",
         "line 4: unexpected 'end' after the root object's 'end'"},
        {"object A: T\n  X = '\x01'\nend", "line 2: control character #1 in a string"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureOf([&] { ReadTextForm(c.text); }), "Stored form: " + c.message) << c.text;
}

TEST(StoredForm, WritersRefuseWhatCouldNotBeReadBack) {
    struct Case {
        StoredObject object;
        std::string binaryMessage;  // empty: the binary form holds it
        std::string textMessage;    // empty: the text form holds it
    };
    // The two forms have different limits. Text cannot hold names that would read as something
    // else, such as a property called End or an identifier `true`, whereas binary stores them with
    // a length. Binary cannot hold a class name of 240 bytes, because its length byte 0xF0 would
    // be read as object flags, nor an identifier longer than a one-byte length allows. Long names
    // are cut to 32 characters in the message.
    const Case cases[] = {
        {Object("A", "", {}), "cannot write an empty class name", "class name ''"},
        {Object("A", "T", {Prop("", Int(1))}), "cannot write an empty property name",
         "property name ''"},
        {Object("A", "T", {Prop("V", StoredValue::MakeSet({"a", ""}))}),
         "cannot write an empty set element", "set element ''"},
        {Object("A", "T", {Prop("End", Int(1))}), "", "property name 'End'"},
        {Object("A", "T", {Prop("V", Ident("true"))}), "", "identifier 'true'"},
        {Object("A", "T", {Prop("V", Ident("two words"))}), "", "identifier 'two words'"},
        {Object("A B", "T", {}), "", "object name 'A B'"},
        {Object("A", "T", {Prop("Picture..Data", Int(1))}), "", "property name 'Picture..Data'"},
        {Object("A", std::string(240, 'T'), {}),
         "cannot write class name '" + std::string(32, 'T') + "...' of 240 bytes or more", ""},
        {Object("A", "T", {Prop("V", Ident(std::string(256, 'i')))}),
         "cannot write identifier '" + std::string(32, 'i') + "...' longer than 255 bytes", ""},
    };
    for (const Case& c : cases) {
        const std::string binary = FailureOf([&] { WriteBinaryForm(c.object); });
        const std::string text = FailureOf([&] { WriteTextForm(c.object); });
        // An empty expected message demands more than the absence of an error: the object has to
        // come back equal from that form.
        if (c.binaryMessage.empty())
            EXPECT_EQ(ReadBinaryForm(WriteBinaryForm(c.object)), c.object);
        else
            EXPECT_EQ(binary, "Stored form: " + c.binaryMessage);
        if (c.textMessage.empty())
            EXPECT_EQ(ReadTextForm(WriteTextForm(c.object)), c.object);
        else
            EXPECT_EQ(text, "Stored form: cannot write as text: " + c.textMessage);
    }
}

// Takes Caption and Count; refuses anything else.
class Thing : public TComponent {
public:
    using TComponent::TComponent;
    // Names in the order they were accepted, so the tests can check both the order and where a
    // failed call stopped.
    std::vector<std::string> Applied;
    // Returning true means the property was taken. Names not handled here go to the base class,
    // which accepts Tag; "Bad" stands for a known property whose value is rejected by an
    // exception.
    bool ReadProperty(const std::string& name, const StoredValue& value) override {
        if (name == "Caption" || name == "Count") {
            Applied.push_back(name);
            return true;
        }
        if (name == "Bad") throw Exception("Invalid property value");
        return TComponent::ReadProperty(name, value);
    }
};

TEST(StoredFormApply, AppliesInStoredOrderAndNamesTheUnknownProperty) {
    Thing thing(nullptr);
    thing.Name = "Thing1";
    // Tag lies between the two recorded names but is set by the base class, so it shows in
    // thing.Tag and not in Applied.
    ApplyProperties(thing, {Prop("Count", Int(2)), Prop("Tag", Int(7)), Prop("Caption", Str("x"))});
    EXPECT_EQ(thing.Applied, (std::vector<std::string>{"Count", "Caption"}));
    EXPECT_EQ(thing.Tag, 7);

    thing.Applied.clear();
    // Properties are applied one at a time without rollback: Count was set before Bogus failed and
    // stays set, while Caption after it is never reached.
    EXPECT_EQ(FailureOf([&] {
                  ApplyProperties(thing, {Prop("Count", Int(1)), Prop("Bogus", Int(1)),
                                          Prop("Caption", Str("y"))});
              }),
              "Stored form: unknown property 'Bogus' of Thing1");
    EXPECT_EQ(thing.Applied, (std::vector<std::string>{"Count"}));
    // An exception thrown by the component itself passes through unchanged, without the "Stored
    // form: " prefix.
    EXPECT_EQ(FailureOf([&] { ApplyProperties(thing, {Prop("Bad", Int(1))}); }),
              "Invalid property value");
    // The fourth argument replaces the component's own name in the message, which suits targets
    // such as collection items that are better described by their place.
    EXPECT_EQ(
        FailureOf([&] { ApplyProperties(thing, {Prop("Bogus", Int(1))}, nullptr, "Items[0]"); }),
        "Stored form: unknown property 'Bogus' of Items[0]");
    // A plain TPersistent has no name to report, so the " of ..." part is left out.
    TPersistent plain;
    EXPECT_EQ(FailureOf([&] { ApplyProperties(plain, {Prop("Bogus", Int(1))}); }),
              "Stored form: unknown property 'Bogus'");
}

TEST(StoredFormApply, HookComesFirstAndTakesReferencesAndHandlers) {
    Thing thing(nullptr);
    std::vector<std::string> hooked;
    // The hook's result decides who handles a property: true means it is done, false passes it on
    // to the target's ReadProperty. Here identifiers are kept and all other kinds are passed on.
    const StoredPropertyHook hook = [&](TPersistent& target, const StoredProperty& property) {
        EXPECT_EQ(&target, &thing);
        if (property.Value.ValueKind != StoredValue::Kind::Identifier) return false;
        hooked.push_back(property.Name + "=" + property.Value.Text);
        return true;
    };
    ApplyProperties(thing,
                    {Prop("Images", Ident("ImageList1")), Prop("Caption", Str("x")),
                     Prop("OnAnchorClick", Ident("HTMLPopup1AnchorClick"))},
                    hook);
    EXPECT_EQ(hooked, (std::vector<std::string>{"Images=ImageList1",
                                                "OnAnchorClick=HTMLPopup1AnchorClick"}));
    // Thing knows neither Images nor OnAnchorClick, so had either reached it after the hook, the
    // call would have failed as an unknown property. Only Caption gets through.
    EXPECT_EQ(thing.Applied, (std::vector<std::string>{"Caption"}));
}

TEST(StoredFormApply, CollectGivesWhatTheComponentWrites) {
    Thing source(nullptr);
    source.Tag = -3;
    const StoredProperties properties = CollectProperties(source);
    // The comparison is with the whole list, so any further property written by the component
    // would fail here. Applying the same list to a second component then shows that collecting and
    // applying agree.
    EXPECT_EQ(properties, (StoredProperties{Prop("Tag", Int(-3))}));
    Thing target(nullptr);
    ApplyProperties(target, properties);
    EXPECT_EQ(target.Tag, -3);
}

}  // namespace
}  // namespace htmlpopup
