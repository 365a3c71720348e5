// Stored forms as form files on disk hold them: the resource header before a
// binary form, the five number kinds in both forms, inherited and inline objects
// with their positions, and text that starts with the UTF-8 byte-order mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "StoredFormBinary.h"
#include "StoredFormResourceHeader.h"
#include "StoredFormTestSupport.h"
#include "StoredFormText.h"

namespace htmlpopup {
namespace {

using Kind = StoredValue::Kind;

Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = hex.size(); i >= 2; i -= 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i - 2, 2), nullptr, 16)));
    return bytes;
}

template <class T>
Bytes BytesOf(T value) {
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

StoredValue Number(Kind kind, Bytes bytes) {
    return StoredValue::MakeNumber(kind, std::move(bytes));
}

// The value of "V" in a text form, and the text form's spelling of a value.
StoredValue ReadSpelled(const std::string& spelled) {
    return ReadTextForm("object T\n  V = " + spelled + "\nend\n").Properties.at(0).Value;
}
std::string Spelling(const StoredValue& value) {
    const std::string text = WriteTextForm(Object("", "T", {Prop("V", value)}));
    const std::size_t start = text.find(" = ") + 3;
    return text.substr(start, text.find('\n', start) - start);
}

// Each kind as the platform's writer spells it, both ways.
TEST(StoredFormNumbers, SpelledAsThePlatformWritesThemBothWays) {
    struct Case {
        StoredValue Value;
        std::string Text;
    };
    const Case cases[] = {
        {Number(Kind::Extended, FromHex("400DF0E0000000000000")), "30832.000000000000000000"},
        {Number(Kind::Extended, FromHex("4005C800000000000000")), "100.000000000000000000"},
        {Number(Kind::Extended, FromHex("BFFFC000000000000000")), "-1.500000000000000000"},
        {Number(Kind::Extended, FromHex("00000000000000000000")), "0.000000000000000000"},
        {Number(Kind::Extended, FromHex("80000000000000000000")), "-0.000000000000000000"},
        {Number(Kind::Extended, FromHex("400AA55D555555554F78")), "2645.833333333333000000"},
        {Number(Kind::Extended, FromHex("3FFBCCCCCCCCCCCCCCCD")), "0.100000000000000000"},
        // More digits than 18 decimals hold, and beyond 16 integer digits.
        {Number(Kind::Extended, FromHex("3FFDAAAAAAAAAAAAAAAB")), "0.33333333333333333334"},
        {Number(Kind::Extended, FromHex("404BFF5D67629B83A20D")), "1.50740806252292225475E23"},
        {Number(Kind::Extended, FromHex("7FFEFFFFFFFFFFFFFFFF")), "1.189731495357231765E4932"},
        {Number(Kind::Extended, FromHex("00000000000000000001")), "4E-4951"},
        {Number(Kind::Single, BytesOf(0.1f)), "0.100000001490116s"},
        {Number(Kind::Single, BytesOf(-1.5f)), "-1.5s"},
        {Number(Kind::Single, BytesOf(1e20f)), "1.00000002004088E20s"},
        {Number(Kind::Currency, BytesOf(std::int64_t{15000})), "15000c"},
        {Number(Kind::Currency, BytesOf(std::int64_t{-1})), "-1c"},
        {Number(Kind::Currency, BytesOf(INT64_MIN)), "-9223372036854775808c"},
        {Number(Kind::Date, BytesOf(30832.5)), "30832.5d"},
        {Number(Kind::Double, BytesOf(0.1)), "0.1f"},
        {Number(Kind::Double, BytesOf(0.00001)), "0.00001f"},
        {Number(Kind::Double, BytesOf(1e-6)), "1E-6f"},
        {Number(Kind::Double, BytesOf(-1e300)), "-1E300f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Spelling(c.Value), c.Text);
        EXPECT_EQ(ReadSpelled(c.Text), c.Value) << c.Text;
    }
}

// Spellings the writer does not use but form files hold; a currency rounds to
// whole ten-thousandths, halves to even, as the platform's conversion does.
TEST(StoredFormNumbers, OtherSpellingsReadAsTheirValue) {
    struct Case {
        std::string Text;
        StoredValue Value;
    };
    const Case cases[] = {
        {"1.5E+20", Number(Kind::Extended, FromHex("4042821AB0D441498000"))},
        {"1e5", Number(Kind::Extended, FromHex("400FC350000000000000"))},
        {"2.5c", Number(Kind::Currency, BytesOf(std::int64_t{2}))},
        {"3.5C", Number(Kind::Currency, BytesOf(std::int64_t{4}))},
        {"-2.5c", Number(Kind::Currency, BytesOf(std::int64_t{-2}))},
        {"1.5E3c", Number(Kind::Currency, BytesOf(std::int64_t{1500}))},
        {"0.00004c", Number(Kind::Currency, BytesOf(std::int64_t{0}))},
        {"5D", Number(Kind::Date, BytesOf(5.0))},
        {"-0.5F", Number(Kind::Double, BytesOf(-0.5))},
        {"7S", Number(Kind::Single, BytesOf(7.0f))},
        {"7", Int(7)},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadSpelled(c.Text), c.Value) << c.Text;
}

TEST(StoredFormNumbers, BinaryTagsHoldTheBytes) {
    struct Case {
        std::uint8_t Tag;
        StoredValue Value;
    };
    const Case cases[] = {
        {5, Number(Kind::Extended, FromHex("400DF0E0000000000000"))},
        {15, Number(Kind::Single, BytesOf(0.1f))},
        {16, Number(Kind::Currency, BytesOf(std::int64_t{15000}))},
        {17, Number(Kind::Date, BytesOf(30832.5))},
        {21, Number(Kind::Double, BytesOf(0.1))},
    };
    for (const Case& c : cases) {
        Bytes value = {c.Tag};
        value.insert(value.end(), c.Value.Bytes.begin(), c.Value.Bytes.end());
        const Bytes stream = StreamWithValue(value);
        EXPECT_EQ(WriteBinaryForm(Object("", "T", {Prop("V", c.Value)})), stream) << int(c.Tag);
        EXPECT_EQ(ReadBinaryForm(stream).Properties.at(0).Value, c.Value) << int(c.Tag);
    }
}

TEST(StoredFormNumbers, ValuesWithoutASpellingAreRefusedByName) {
    const StoredObject nan =
        Object("", "T", {Prop("V", Number(Kind::Double, FromHex("7FF8000000000000")))});
    EXPECT_EQ(FailureOf([&] { WriteTextForm(nan); }),
              "Stored form: cannot write as text: the double (8-byte) value of 'V' is not a "
              "finite number");
    EXPECT_EQ(ReadBinaryForm(WriteBinaryForm(nan)), nan);  // the binary form keeps it
    const StoredObject unnormal =
        Object("", "T", {Prop("V", Number(Kind::Extended, FromHex("3FFF4000000000000000")))});
    EXPECT_EQ(FailureOf([&] { WriteTextForm(unnormal); }),
              "Stored form: cannot write as text: the extended (10-byte) value of 'V' is not a "
              "finite number");
    const StoredObject wrongSize = Object("", "T", {Prop("V", Number(Kind::Single, {1, 2, 3}))});
    EXPECT_EQ(FailureOf([&] { WriteBinaryForm(wrongSize); }),
              "Stored form: cannot write a single (4-byte) value of 3 bytes");
}

// An inline frame at a given position, an inherited panel, and an object that is
// both, which the text form (like the platform's) writes as inherited.
TEST(StoredFormObjects, InheritedAndInlineObjectsKeepTheirFlags) {
    const Bytes stream = {
        'T',  'P', 'F', '0', 6,   'T', 'F', 'o', 'r', 'm', '1', 5,   'F', 'o', 'r', 'm', '1', 0,  //
        0xF6, 2,   3,   7,   'T', 'F', 'r', 'a', 'm', 'e', '1', 7,   'F', 'r', 'a', 'm', 'e', '1',
        '1',  0,   0,  // inline [3]
        0xF1, 6,   'T', 'P', 'a', 'n', 'e', 'l', 6,   'P', 'a', 'n', 'e', 'l', '1', 0,   0,  //
        0xF5, 7,   'T', 'F', 'r', 'a', 'm', 'e', '2', 0,   0,   0,  // inherited and inline
        0,
    };
    StoredObject frame = Object("Frame11", "TFrame1", {});
    frame.Inline = true;
    frame.Position = 3;
    StoredObject panel = Object("Panel1", "TPanel", {});
    panel.Inherited = true;
    StoredObject both = Object("", "TFrame2", {});
    both.Inherited = both.Inline = true;
    const StoredObject form = Object("Form1", "TForm1", {}, {frame, panel, both});
    EXPECT_EQ(ReadBinaryForm(stream), form);
    EXPECT_EQ(WriteBinaryForm(form), stream);
    const std::string text =
        "object Form1: TForm1\n"
        "  inline Frame11: TFrame1 [3]\n"
        "  end\n"
        "  inherited Panel1: TPanel\n"
        "  end\n"
        "  inherited TFrame2\n"
        "  end\n"
        "end\n";
    EXPECT_EQ(WriteTextForm(form), text);
    both.Inline = false;
    EXPECT_EQ(ReadTextForm(text), Object("Form1", "TForm1", {}, {frame, panel, both}));
}

TEST(StoredFormResourceHeader, NamesTheRootClassInCapitalsWithTheDataSize) {
    const Bytes form = WriteBinaryForm(Object("Form1", "TForm1", {}));
    Bytes expected = {0xFF, 0x0A, 0x00, 'T', 'F', 'O', 'R', 'M', '1', 0, 0x30, 0x10};
    expected.insert(expected.end(), {static_cast<std::uint8_t>(form.size()), 0, 0, 0});
    expected.insert(expected.end(), form.begin(), form.end());
    EXPECT_EQ(WithResourceHeader("TForm1", form), expected);
    EXPECT_EQ(SkipResourceHeader(expected.data(), expected.size()), 16u);
    EXPECT_TRUE(LooksLikeBinaryForm(expected.data(), expected.size()));
    // The platform keeps 63 bytes of a name; a 0 byte would end it early.
    EXPECT_EQ(WithResourceHeader(std::string(70, 'x'), form).size(), 3 + 63 + 1 + 6 + form.size());
    EXPECT_EQ(FailureOf([&] { WithResourceHeader(std::string("T\0X", 3), form); }),
              "Stored form: cannot write a resource header: the name holds a 0 byte");
    const Bytes utf16 = {0xFF, 0xFE, 'o', 0};
    EXPECT_FALSE(LooksLikeBinaryForm(utf16.data(), utf16.size()));
}

// The smallest form as it lies on disk with every number kind, an inline frame and
// Unicode strings, written by the test: both forms round-trip byte for byte, and
// the platform's spellings come back unchanged.
TEST(StoredFormOnDisk, RoundTripsByteForByteThroughBothForms) {
    const std::string text =
        "object Form1: TForm1\n"
        "  Date = 30832.000000000000000000\n"
        "  ZoomFactor = 100.000000000000000000\n"
        "  Offset = -1.500000000000000000\n"
        "  Ratio = 0.100000001490116s\n"
        "  Price = 15000c\n"
        "  Due = 30832.5d\n"
        "  Scale = 0.1f\n"
        "  Caption = #35821#35328' '#1071#1079#1099#1082\n"
        "  inline Frame11: TFrame1 [2]\n"
        "    Left = 8\n"
        "  end\n"
        "end\n";
    const StoredObject form = ReadTextForm(text);
    const Bytes onDisk = WithResourceHeader(form.ClassName, WriteBinaryForm(form));
    EXPECT_EQ(ReadBinaryForm(onDisk), form);
    EXPECT_EQ(WriteTextForm(ReadBinaryForm(onDisk)), text);
    EXPECT_EQ(WithResourceHeader(
                  "TForm1", WriteBinaryForm(ReadTextForm(WriteTextForm(ReadBinaryForm(onDisk))))),
              onDisk);
    const Bytes once = WriteBinaryForm(ReadTextForm(text));
    EXPECT_EQ(WriteBinaryForm(ReadTextForm(WriteTextForm(ReadBinaryForm(once)))), once);
    EXPECT_EQ(form.Properties.at(0).Value.ValueKind, Kind::Extended);
    EXPECT_EQ(form.Properties.at(7).Value, Wide(u"\u8BED\u8A00 \u042F\u0437\u044B\u043A"));
}

// An inline frame whose inherited button has its ancestor's event set to none: the
// event is nil (tag 13), not Null (tag 0), and stays so through the text.
TEST(StoredFormOnDisk, ANilEventOfAnInheritedComponentRoundTripsByteForByte) {
    const Bytes stream = {
        'T',  'P', 'F', '0', 6,   'T', 'F', 'o', 'r', 'm', '1', 5,   'F', 'o', 'r', 'm', '1', 0,
        0xF4, 7,   'T', 'F', 'r', 'a', 'm', 'e', '1', 7,   'F', 'r', 'a', 'm', 'e', '1', '1', 0,
        0xF1, 7,   'T', 'B', 'u', 't', 't', 'o', 'n', 7,   'B', 'u', 't', 't', 'o', 'n', '1',  //
        7,    'O', 'n', 'C', 'l', 'i', 'c', 'k', 13,  0,   0,  // OnClick = nil
        0,    0,
    };
    const std::string text = WriteTextForm(ReadBinaryForm(stream));
    EXPECT_EQ(text,
              "object Form1: TForm1\n"
              "  inline Frame11: TFrame1\n"
              "    inherited Button1: TButton\n"
              "      OnClick = nil\n"
              "    end\n"
              "  end\n"
              "end\n");
    EXPECT_EQ(WriteBinaryForm(ReadTextForm(text)), stream);
    EXPECT_EQ(WriteBinaryForm(ReadBinaryForm(stream)), stream);
}

// Where a property's value stands, nil and Null are two tags and two spellings;
// inside a list nil is the only tag (a 0 would end the list), read as Null. The
// value after "V", its spelling in the text, and the bytes the text gives back.
TEST(StoredFormOnDisk, NilAndNullKeepTheirTagsThroughTheText) {
    struct Case {
        Bytes Value;
        std::string Text;
    };
    const Case cases[] = {
        {{13}, "nil"},
        {{0}, "Null"},
        {{1, 13, 2, 5, 0}, "(\n    Null\n    5)"},
        {{14, 1, 1, 'E', 13, 1, 'N', 0, 0, 0},
         "<\n    item\n      E = nil\n      N = Null\n    end>"},
    };
    for (const Case& c : cases) {
        const Bytes stream = StreamWithValue(c.Value);
        const std::string text = WriteTextForm(ReadBinaryForm(stream));
        EXPECT_EQ(text, "object T\n  V = " + c.Text + "\nend\n");
        EXPECT_EQ(WriteBinaryForm(ReadTextForm(text)), stream) << c.Text;
    }
    // nil in any letter case, and Null, in the text.
    EXPECT_EQ(WriteBinaryForm(ReadTextForm("object T\n  V = NIL\nend\n")), StreamWithValue({13}));
    EXPECT_EQ(WriteBinaryForm(ReadTextForm("object T\n  V = (nil Null)\nend\n")),
              StreamWithValue({1, 13, 13, 0}));
    EXPECT_EQ(ReadSpelled("nil"), StoredValue());  // the same Null to whoever reads it
}

TEST(StoredFormText, AUtf8ByteOrderMarkMakesTheQuotedTextUtf8) {
    const std::string bom = "\xEF\xBB\xBF";
    const StoredObject form = ReadTextForm(bom +
                                           "object A: T\n"
                                           "  Latin = 'Gr\xC3\xBC\xC3\x9F"
                                           "e \xE2\x82\xAC'\n"
                                           "  Cyrillic = '\xD0\x9F\xD1\x80\xD0\xB8'#33\n"
                                           "end\n");
    EXPECT_EQ(form, Object("A", "T",
                           {Prop("Latin", Str("Gr\xFC\xDF"
                                              "e \x80")),
                            Prop("Cyrillic", Wide(u"\u041F\u0440\u0438!"))}));
    // Without the mark the same bytes are Windows-1252 characters.
    EXPECT_EQ(ReadTextForm("object A: T\n  Latin = 'Gr\xC3\xBC'\nend\n").Properties.at(0).Value,
              Str("Gr\xC3\xBC"));
}

}  // namespace
}  // namespace htmlpopup
