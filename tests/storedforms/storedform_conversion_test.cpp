// A form converted step by step from one form to the other gives the bytes that
// reading it whole and writing it again gives; a form that fails sends nothing to
// the output; and a form too large to read whole still converts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StoredFormBinary.h"
#include "StoredFormConversion.h"
#include "StoredFormResourceHeader.h"
#include "StoredFormTestSupport.h"
#include "StoredFormText.h"

namespace htmlpopup {
namespace {

// Keeps what it is given.
class KeptOutput final : public StoredFormOutput {
public:
    void Write(const char* data, std::size_t size) override { Kept.append(data, size); }
    std::string Kept;
};

Bytes AsBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string Converted(const Bytes& form, StoredFormTarget target) {
    KeptOutput output;
    ConvertStoredForm(form.data(), form.size(), target, output);
    return output.Kept;
}

// Every kind of value, nested lists, a collection, inherited and inline objects.
const std::string kForm =
    "object Form1: TForm1\n"
    "  Left = 354\n"
    "  Caption = 'It''s '#233't'#233' '#8364\n"
    "  Long = \n"
    "    '" +
    std::string(64, 'x') +
    "' +\n"
    "    'yz'\n"
    "  Ratio = 0.100000001490116s\n"
    "  Price = 15000c\n"
    "  Color = clBtnFace\n"
    "  Visible = True\n"
    "  Font.Style = [fsBold, fsItalic]\n"
    "  OnClick = nil\n"
    "  Nothing = Null\n"
    "  Lines = (\n"
    "    'a'\n"
    "    Null\n"
    "    (\n"
    "      1\n"
    "      ())\n"
    "    <\n"
    "      item\n"
    "      end>)\n"
    "  Data = {\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "    2021}\n"
    "  Items = <\n"
    "    item\n"
    "      Name = 'INFO'\n"
    "      Picture = nil\n"
    "    end\n"
    "    item\n"
    "    end>\n"
    "  inline Frame11: TFrame1 [2]\n"
    "    inherited Button1: TButton\n"
    "      OnClick = nil\n"
    "    end\n"
    "  end\n"
    "  object TUnnamed\n"
    "  end\n"
    "end\n";

TEST(StoredFormConversion, GivesTheBytesOfTheFormReadWholeAndWritten) {
    const StoredObject tree = ReadTextForm(kForm);
    const Bytes binary = WriteBinaryForm(tree);
    ASSERT_EQ(WriteTextForm(tree), kForm);
    const std::string binaryText(binary.begin(), binary.end());
    const std::string onDisk = [&] {
        const Bytes bytes = WithResourceHeader("TForm1", binary);
        return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_EQ(Converted(AsBytes(kForm), StoredFormTarget::Binary), binaryText);
    EXPECT_EQ(Converted(AsBytes(kForm), StoredFormTarget::BinaryWithResourceHeader), onDisk);
    EXPECT_EQ(Converted(AsBytes(kForm), StoredFormTarget::Text), kForm);
    EXPECT_EQ(Converted(binary, StoredFormTarget::Text), kForm);
    EXPECT_EQ(Converted(binary, StoredFormTarget::Binary), binaryText);
    EXPECT_EQ(Converted(AsBytes(onDisk), StoredFormTarget::Text), kForm);
}

// Refusals found late, by the reader or by the writer, with the message reading
// whole and writing gives.
TEST(StoredFormConversion, AFormThatFailsSendsNothing) {
    const Bytes binary = WriteBinaryForm(ReadTextForm(kForm));
    Bytes keyword =
        WriteBinaryForm(Object("Form1", "TForm1", {Prop("Left", Int(1)), Prop("End", Int(2))}));
    struct Case {
        Bytes Form;
        StoredFormTarget Target;
        std::string Message;
    };
    const Case cases[] = {
        {Bytes(binary.begin(), binary.end() - 1), StoredFormTarget::Text,
         FailureOf([&] { ReadBinaryForm(binary.data(), binary.size() - 1); })},
        {AsBytes(kForm + "end\n"), StoredFormTarget::Binary,
         "Stored form: line 41: unexpected 'end' after the root object's 'end'"},
        {keyword, StoredFormTarget::Text, "Stored form: cannot write as text: property name 'End'"},
        {AsBytes("object F: " + std::string(240, 'T') + "\nend\n"),
         StoredFormTarget::BinaryWithResourceHeader,
         "Stored form: cannot write class name '" + std::string(32, 'T') +
             "...' of 240 bytes or more"},
    };
    for (const Case& c : cases) {
        KeptOutput output;
        EXPECT_EQ(
            FailureOf([&] { ConvertStoredForm(c.Form.data(), c.Form.size(), c.Target, output); }),
            c.Message);
        EXPECT_EQ(output.Kept, "") << c.Message;
    }
}

// A million nils in a megabyte: as a tree (a StoredValue each) more than the
// reader takes for a form of that size, step by step a few lines.
TEST(StoredFormConversion, AFormTooLargeToReadWholeConverts) {
    constexpr std::size_t kNils = 1000000;
    Bytes form = {'T', 'P', 'F', '0', 1, 'T', 0, 1, 'V', 1};
    form.insert(form.end(), kNils, 13);
    form.insert(form.end(), {0, 0, 0});
    EXPECT_NE(FailureOf([&] { ReadBinaryForm(form); }).find("bytes of memory"), std::string::npos);
    std::string expected = "object T\n  V = (";
    for (std::size_t i = 0; i < kNils; ++i) expected += "\n    Null";
    expected += ")\nend\n";
    const std::string text = Converted(form, StoredFormTarget::Text);
    EXPECT_TRUE(text == expected) << text.substr(0, 100);
    EXPECT_TRUE(Converted(AsBytes(text), StoredFormTarget::Binary) ==
                std::string(form.begin(), form.end()));
}

}  // namespace
}  // namespace htmlpopup
