// The popup's stored form and the value forms it uses: every property written in
// declaration order, read back the same through the text form, colours by name or
// number, the font's height in pixels, references by name and the handler by the
// name the form bound.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <memory>

#include "ColorIdents.h"
#include "DemoTestSupport.h"
#include "Exception.h"
#include "HTMLPopup.h"
#include "ImageList.h"
#include "PictureContainer.h"
#include "StoredFont.h"
#include "StoredFormApply.h"
#include "StoredFormBinary.h"
#include "StoredFormText.h"

namespace htmlpopup {
namespace {

// Widget and component in one, so a single object can own the popups, the image list and the
// picture container. The tests delete nothing they make with plain new and leave it to
// DestroyComponents, which runs in the destructor body, before either base class is torn down.
class Owner : public QWidget, public TComponent {
public:
    Owner() : QWidget(nullptr), TComponent(nullptr) {}
    ~Owner() override { DestroyComponents(); }
};

class StoredPopupTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is built, so EnsureDemoApplication
    // must come before the Owner. Stored references are looked up by the two names given here; the
    // tests that read Images or Pictures depend on them.
    void SetUp() override {
        EnsureDemoApplication();
        owner = std::make_unique<Owner>();
        images = new TImageList(owner.get());
        images->Name = "Images";
        container = new TPictureContainer(owner.get());
        container->Name = "Pictures";
    }

    // The popup belongs to the fixture's owner, so callers must not delete it. Popups of one test
    // share that owner, which lets a name stored from one lead to the same image list when read
    // into another.
    THTMLPopup* NewPopup() { return new THTMLPopup(owner.get()); }

    std::unique_ptr<Owner> owner;
    TImageList* images = nullptr;
    TPictureContainer* container = nullptr;
};

std::vector<std::string> NamesOf(const StoredProperties& properties) {
    std::vector<std::string> names;
    for (const StoredProperty& property : properties) names.push_back(property.Name);
    return names;
}

TEST_F(StoredPopupTest, WritesEveryPropertyInDeclarationOrder) {
    THTMLPopup* popup = NewPopup();
    popup->SetImages(images);
    popup->SetPictureContainer(container);
    popup->OnAnchorClick = [](TComponent*, const std::string&) {};
    popup->AnchorClickHandlerName = "PopupClick";
    EXPECT_EQ(NamesOf(CollectProperties(*popup)), (std::vector<std::string>{"Tag",
                                                                            "BorderSize",
                                                                            "Color",
                                                                            "Font.Charset",
                                                                            "Font.Color",
                                                                            "Font.Height",
                                                                            "Font.Name",
                                                                            "Font.Style",
                                                                            "Hover",
                                                                            "Images",
                                                                            "PopupLeft",
                                                                            "PopupTop",
                                                                            "ShadeEnable",
                                                                            "ShadeStartColor",
                                                                            "ShadeEndColor",
                                                                            "ShadeSteps",
                                                                            "ShadeDirection",
                                                                            "Text.Strings",
                                                                            "PictureContainer",
                                                                            "PopupWidth",
                                                                            "PopupHeight",
                                                                            "OnAnchorClick"}));
    // A new popup's values: references and the handler are not written while unset.
    const StoredProperties fresh = CollectProperties(*NewPopup());
    // The full list above has 22 names; without Images, PictureContainer and OnAnchorClick 19 are
    // left. Up to Hover at 8 the indices match the full list, then the missing Images moves the
    // rest down by one: Text.Strings is at 16 instead of 17. A further property written by default
    // would shift the indices after it.
    EXPECT_EQ(NamesOf(fresh).size(), 19u);
    EXPECT_EQ(fresh[2].Value, StoredValue::MakeIdentifier("clInfoBk"));
    // The font size shows up as a height: 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11
    // and stored negative.
    EXPECT_EQ(fresh[5].Value, StoredValue::MakeInteger(-11));
    EXPECT_EQ(fresh[7].Value, StoredValue::MakeSet({}));
    EXPECT_EQ(fresh[12].Value, StoredValue::MakeIdentifier("clSilver"));
    EXPECT_EQ(fresh[13].Value, StoredValue::MakeIdentifier("clGray"));
    EXPECT_EQ(fresh[15].Value, StoredValue::MakeIdentifier("sdHorizontal"));
    EXPECT_EQ(fresh[16].Value, StoredValue::MakeList({}));
}

TEST_F(StoredPopupTest, ReadsBackThroughTheTextFormWhatItWrote) {
    THTMLPopup* popup = NewPopup();
    popup->BorderSize = 8;
    popup->Color = 0x123456;
    popup->Font() = TFont{"Tahoma", 12, {true, false, true, false}, clRed};
    popup->Hover = true;
    popup->SetImages(images);
    popup->PopupLeft = -5;
    popup->PopupTop = 70000;
    popup->ShadeEnable = true;
    popup->ShadeStartColor = 15908738;
    popup->ShadeEndColor = clBtnFace;
    popup->ShadeSteps = 7;
    popup->ShadeDirection = sdVertical;
    // An apostrophe, an empty line, and the Windows-1252 bytes E9 and 80 (an accented e and the
    // euro sign). Utf8Text is off here, so these single bytes must come back unchanged although
    // they are not valid UTF-8.
    popup->Text() = {"<B>it's</B>", "", "caf\xE9 \x80 5"};
    popup->SetPictureContainer(container);
    popup->PopupWidth = 150;
    popup->PopupHeight = 0;

    StoredObject object{"THTMLPopup", "Popup", CollectProperties(*popup), {}};
    const StoredObject read = ReadTextForm(WriteTextForm(object));
    THTMLPopup* copy = NewPopup();
    ApplyProperties(*copy, read.Properties);
    // Equal lists would not reveal an error that CollectProperties makes alike for both popups, so
    // the getters below compare the images, container, text and font directly.
    EXPECT_EQ(CollectProperties(*copy), object.Properties);
    EXPECT_EQ(copy->Images(), images);
    EXPECT_EQ(copy->PictureContainer(), container);
    EXPECT_EQ(copy->Text(), popup->Text());
    EXPECT_EQ(copy->Font(), popup->Font());
}

// A popup in UTF-8 keeps every character of its lines through both forms; a
// form without Utf8Text reads its lines as Windows-1252, as before.
TEST_F(StoredPopupTest, Utf8TextKeepsItsLinesThroughBothForms) {
    THTMLPopup* popup = NewPopup();
    popup->Utf8Text = true;
    // Chinese and Cyrillic characters have no place in Windows-1252, and U+1F600 lies above
    // U+FFFF, so it takes four bytes in UTF-8 and two units in UTF-16.
    popup->Text() = {"<a href=\"https://example.com/stra\u00DFe/\u65E5\u672C\">\u8BED\u8A00</a>",
                     "\u042F\u0437\u044B\u043A caf\u00E9 \U0001F600", "plain"};
    StoredObject object{"THTMLPopup", "Popup", CollectProperties(*popup), {}};
    const std::vector<std::string> names = NamesOf(object.Properties);
    const auto at = [&names](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    // With the flag directly before the lines, a reader that goes from first to last knows the
    // encoding by the time it meets the text.
    EXPECT_EQ(at("Utf8Text") + 1, at("Text.Strings"));

    int losses = 0;
    const auto countLoss = [&losses](const StoredStringLoss&) { ++losses; };
    const std::vector<std::uint8_t> binary = WriteBinaryForm(object);
    for (const StoredObject& read : {ReadBinaryForm(binary), ReadTextForm(WriteTextForm(object))}) {
        THTMLPopup* copy = NewPopup();
        ApplyProperties(*copy, read.Properties, nullptr, {}, countLoss);
        EXPECT_TRUE(copy->Utf8Text);
        EXPECT_EQ(copy->Text(), popup->Text());
    }
    EXPECT_EQ(losses, 0);
    THTMLPopup* copy = NewPopup();
    ApplyProperties(*copy, ReadBinaryForm(binary).Properties);
    EXPECT_EQ(WriteBinaryForm({"THTMLPopup", "Popup", CollectProperties(*copy), {}}), binary);

    // Without the flag the lines are narrowed to one byte per character: U+00E9 becomes E9, while
    // U+65E5 has no Windows-1252 code, turns into a question mark and raises the counter, still 0
    // until here, to 1.
    THTMLPopup* classic = NewPopup();
    ApplyProperties(*classic,
                    {{"Text.Strings",
                      StoredValue::MakeList({StoredValue::MakeUtf8String("caf\u00E9 \u65E5")})}},
                    nullptr, {}, countLoss);
    EXPECT_FALSE(classic->Utf8Text);
    EXPECT_EQ(classic->Text(), (TStrings{"caf\xE9 ?"}));
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(NamesOf(CollectProperties(*classic)), NamesOf(CollectProperties(*NewPopup())));
}

TEST_F(StoredPopupTest, RefusesWhatItCannotTake) {
    THTMLPopup* popup = NewPopup();
    // The popup has all these properties but must throw on the values instead of converting them:
    // the string 8 is not taken for a number, nor 1 for true, and 1ll << 32 does not fit 32 bits.
    // An unknown enumeration, set or colour name is refused as well.
    const struct {
        const char* Name;
        StoredValue Value;
    } cases[] = {
        {"BorderSize", StoredValue::MakeString("8")},
        {"BorderSize", StoredValue::MakeInteger(1ll << 32)},
        {"Color", StoredValue::MakeIdentifier("clChartreuse")},
        {"Hover", StoredValue::MakeInteger(1)},
        {"Images", StoredValue::MakeIdentifier("Nothing")},
        {"Images", StoredValue::MakeIdentifier("Pictures")},  // a container, not an image list
        {"ShadeDirection", StoredValue::MakeIdentifier("sdDiagonal")},
        {"Text.Strings", StoredValue::MakeList({StoredValue::MakeInteger(1)})},
        {"Font.Style", StoredValue::MakeSet({"fsBlinking"})},
        {"Font.Charset", StoredValue::MakeIdentifier("KLINGON_CHARSET")},
        {"OnAnchorClick", StoredValue::MakeIdentifier("Handler")},  // the form reader binds it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(popup->ReadProperty(c.Name, c.Value), Exception);
    }
    // An unknown name is no exception: ReadProperty returns false and leaves the decision to its
    // caller, also when just the part after "Font." is unknown.
    EXPECT_FALSE(popup->ReadProperty("Colour", StoredValue::MakeInteger(0)));
    EXPECT_FALSE(popup->ReadProperty("Font.Colour", StoredValue::MakeInteger(0)));
    EXPECT_TRUE(popup->ReadProperty("Images", StoredValue::MakeIdentifier("images")));
    EXPECT_EQ(popup->Images(), images) << "names are found whatever their case";
    // Must follow the successful read above, since a reference that was never set would be null
    // anyway.
    EXPECT_TRUE(popup->ReadProperty("Images", StoredValue{}));
    EXPECT_EQ(popup->Images(), nullptr) << "nil clears the reference";
}

// The rows are checked in both directions. A colour without a name is stored as a signed 32-bit
// number, so clSystemColor + 99, which is 2147483747, becomes 2147483747 - 4294967296 =
// -2147483549.
TEST(ColorIdentsTest, NamesKnownColoursAndNumbersTheRest) {
    const struct {
        TColor Color;
        StoredValue Stored;
    } cases[] = {
        {clInfoBk, StoredValue::MakeIdentifier("clInfoBk")},
        {clWhite, StoredValue::MakeIdentifier("clWhite")},
        {clWindowText, StoredValue::MakeIdentifier("clWindowText")},
        {clNone, StoredValue::MakeIdentifier("clNone")},
        {15908738, StoredValue::MakeInteger(15908738)},
        {clSystemColor + 99, StoredValue::MakeInteger(-2147483549)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToStoredValue(c.Color), c.Stored) << c.Color;
        EXPECT_EQ(ColorFromStoredValue(c.Stored, "Color"), c.Color) << c.Color;
    }
    EXPECT_EQ(ColorFromStoredValue(StoredValue::MakeIdentifier("CLINFOBK"), "Color"), clInfoBk);
    // Reading also takes the unsigned spelling, up to 4294967295; one more is refused, not wrapped
    // round to 0.
    EXPECT_EQ(ColorFromStoredValue(StoredValue::MakeInteger(0xFFFFFFFFll), "Color"), 0xFFFFFFFFu);
    EXPECT_THROW(ColorFromStoredValue(StoredValue::MakeInteger(1ll << 32), "Color"), Exception);
    EXPECT_THROW(ColorFromStoredValue(StoredValue::MakeString("clRed"), "Color"), Exception);
}

TEST(StoredFontTest, HeightInPixelsAtNinetySixPixelsPerInch) {
    for (const auto& [points, height] :
         {std::pair{8, -11}, {9, -12}, {10, -13}, {12, -16}, {72, -96}}) {
        EXPECT_EQ(FontHeightFromSize(points), height);
        EXPECT_EQ(FontSizeFromHeight(height), points);
    }
    // No size may drift when a form is saved again and again. Rounding to whole pixels is off by
    // at most 0.5 pixel, which is 0.375 point and less than half a point, so rounding back finds
    // the size: 10 points give 13.33, stored as 13, and 13 * 72 / 96 = 9.75 gives 10.
    for (int points = 1; points <= 200; ++points)
        EXPECT_EQ(FontSizeFromHeight(FontHeightFromSize(points)), points);
    TFont font;
    EXPECT_TRUE(ReadFontProperty(font, "Height", StoredValue::MakeInteger(13)));
    EXPECT_EQ(font.Size, 10) << "a positive (cell) height is read as the em height";
    EXPECT_TRUE(ReadFontProperty(font, "Charset", StoredValue::MakeInteger(2)));
    // The names map to fixed places in TFontStyles: fsItalic is the second flag and fsStrikeOut
    // the fourth.
    EXPECT_TRUE(ReadFontProperty(font, "Style", StoredValue::MakeSet({"fsItalic", "fsStrikeOut"})));
    EXPECT_EQ(font.Style, (TFontStyles{false, true, false, true}));
    EXPECT_THROW(ReadFontProperty(font, "Height", StoredValue::MakeInteger(1ll << 40)), Exception);
}

}  // namespace
}  // namespace htmlpopup
