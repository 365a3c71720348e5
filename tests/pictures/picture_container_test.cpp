// TPictureContainer, its collection and items: finding pictures by name, copying
// items and collections, ownership, and the stored form of Items through both the
// binary and the text readers and writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Exception.h"
#include "GifFixtures.h"
#include "PictureContainer.h"
#include "PictureTestSupport.h"
#include "StoredFormApply.h"
#include "StoredFormBinary.h"
#include "StoredFormText.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::InfoIconBytes;
using testing::LoadBytes;
using testing::ToBytes;
using testing::ToQByteArray;

// The item belongs to the container's collection. Tests keep the returned pointer, and pointers to
// its picture, while adding more items, so they rely on items staying at their address.
TPictureItem* AddItem(TPictureContainer& container, const std::string& name, int tag = 0) {
    TPictureItem* item = container.Items().Add();
    item->Name = name;
    item->Tag = tag;
    return item;
}

// The stored name is compared in upper case but the key is taken as given, so callers must pass a
// key that is already raised: "Logo" is found by "LOGO" and not by "Logo".
TEST(PictureContainer, PictureByNameRaisesOnlyTheItemNames) {
    TPictureContainer empty(nullptr);
    EXPECT_EQ(empty.PictureByName("INFO"), nullptr);
    EXPECT_EQ(empty.PictureByName(""), nullptr);

    TPictureContainer container(nullptr);
    THTMLPicture* info = &AddItem(container, "INFO")->Picture();
    THTMLPicture* logo = &AddItem(container, "Logo")->Picture();
    THTMLPicture* lowerA = &AddItem(container, "a")->Picture();
    AddItem(container, "A");
    THTMLPicture* accented = &AddItem(container, "caf\xE9")->Picture();  // Windows-1252 é
    THTMLPicture* unnamed = &AddItem(container, "")->Picture();
    // Names "a" and "A" both raise to "A", and the earlier item wins. Only ASCII letters are
    // raised: byte E9 stays E9, so the key with C9 finds nothing. The empty key finds the unnamed
    // item, and a mere prefix such as "INF" finds none.
    const struct {
        const char* Key;
        THTMLPicture* Found;
    } cases[] = {
        {"INFO", info}, {"LOGO", logo},   {"Logo", nullptr},     {"info", nullptr},
        {"A", lowerA},  {"a", nullptr},   {"CAF\xE9", accented}, {"CAF\xC9", nullptr},
        {"", unnamed},  {"INF", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(container.PictureByName(c.Key), c.Found);
    }
}

// Valid indexes run from 0 to Count - 1, for reading and for deleting alike; with one item, both
// -1 and 1 raise.
TEST(PictureContainer, ItemsOutsideTheCollectionRaiseAListError) {
    TPictureContainer container(nullptr);
    EXPECT_THROW(container.Items().Items(0), EListError);
    AddItem(container, "ONE");
    EXPECT_EQ(container.Items().Items(0).Name, "ONE");
    EXPECT_THROW(container.Items().Items(-1), EListError);
    EXPECT_THROW(container.Items().Items(1), EListError);
    EXPECT_THROW(container.Items().Delete(1), EListError);
    EXPECT_EQ(container.Items().Owner(), &container);
    EXPECT_EQ(container.Items().Items(0).Collection(), &container.Items());
}

TEST(PictureContainer, ItemAssignCopiesNameTagAndBytesButNotStretch) {
    EnsureQtApplication();
    TPictureContainer container(nullptr);
    TPictureItem* source = AddItem(container, "INFO", 7);
    LoadBytes(source->Picture(), InfoIconBytes());
    // Differs from the target's value, so a copy that took Stretch along would show.
    source->Picture().Stretch = true;
    TPictureItem* target = AddItem(container, "OLD", 1);
    // A frame number left over from before must not survive the assignment: the target ends on
    // frame 1, as the source is.
    target->Picture().SetFrame(3);

    target->Assign(source);
    EXPECT_EQ(target->Name, "INFO");
    EXPECT_EQ(target->Tag, 7);
    EXPECT_EQ(target->Picture().SourceBytes(), InfoIconBytes());
    EXPECT_EQ(target->Picture().Width(), 32);
    EXPECT_EQ(target->Picture().Frame(), 1);
    EXPECT_FALSE(target->Picture().Stretch);
    // The bytes are copied into the target's own picture; the two items never share one object.
    EXPECT_NE(&target->Picture(), &source->Picture());
}

// An item whose picture is empty (a new item) copies as an empty picture: the
// copy must not fail on decoding no bytes.
TEST(PictureContainer, ItemAssignOfAnEmptyPictureGivesAnEmptyPicture) {
    EnsureQtApplication();
    TPictureContainer container(nullptr);
    TPictureItem* source = AddItem(container, "NEW", 2);
    TPictureItem* target = AddItem(container, "OLD");
    // The target starts with an icon, so the test also proves that the old bytes and decoded size
    // are cleared, not just that nothing is raised.
    LoadBytes(target->Picture(), InfoIconBytes());
    EXPECT_NO_THROW(target->Assign(source));
    EXPECT_EQ(target->Name, "NEW");
    EXPECT_TRUE(target->Picture().Empty());
    EXPECT_TRUE(target->Picture().SourceBytes().isEmpty());
    EXPECT_EQ(target->Picture().Width(), 0);
}

// The cast is checked before anything is written: after both failures the target still has its old
// name and tag.
TEST(PictureContainer, ItemAssignFromAnotherClassOrNoneCopiesNothing) {
    TPictureContainer container(nullptr);
    TPictureItem* target = AddItem(container, "KEEP", 5);
    THTMLPicture picture;
    EXPECT_THROW(target->Assign(&picture), EInvalidCast);
    EXPECT_THROW(target->Assign(nullptr), EInvalidCast);
    EXPECT_EQ(target->Name, "KEEP");
    EXPECT_EQ(target->Tag, 5);
}

// SetItems replaces the contents of the container's own collection and does not adopt the one
// passed in. The source container is destroyed before the checks, so they would touch freed memory
// if an item or picture were shared.
TEST(PictureContainer, WritingItemsCopiesAndOutlivesTheSource) {
    EnsureQtApplication();
    TPictureContainer container(nullptr);
    AddItem(container, "GONE");
    TPictureCollection* own = &container.Items();
    {
        auto other = std::make_unique<TPictureContainer>(nullptr);
        LoadBytes(AddItem(*other, "INFO", 1)->Picture(), InfoIconBytes());
        AddItem(*other, "Logo", 2);
        container.SetItems(other->Items());
    }
    // References to the collection obtained earlier stay valid across SetItems.
    EXPECT_EQ(&container.Items(), own);
    ASSERT_EQ(container.Items().Count(), 2);
    EXPECT_EQ(container.Items().Items(0).Name, "INFO");
    EXPECT_EQ(container.Items().Items(0).Tag, 1);
    EXPECT_EQ(container.Items().Items(0).Picture().SourceBytes(), InfoIconBytes());
    EXPECT_EQ(container.PictureByName("INFO")->Width(), 32);
    EXPECT_EQ(container.Items().Items(1).Name, "Logo");
    EXPECT_TRUE(container.Items().Items(1).Picture().Empty());

    // Clearing the target before copying would empty the source too when both are the same
    // collection.
    container.SetItems(container.Items());  // onto itself: nothing lost
    EXPECT_EQ(container.Items().Count(), 2);
}

// The token counts living pictures: 1 for the local pointer plus 1 for each handler, so 3 after
// both adds. Deleting item 0 leaves 2, and destroying the form, which owns the container, leaves
// 1. The test must not delete the container itself.
TEST(PictureContainer, AnOwnerDestroysTheContainerAndItsPictures) {
    auto token = std::make_shared<int>(0);
    {
        TComponent form(nullptr);
        auto* container = new TPictureContainer(&form);
        AddItem(*container, "A")->Picture().OnChange = [token](TGraphic*) {};
        AddItem(*container, "B")->Picture().OnChange = [token](TGraphic*) {};
        container->Items().Delete(0);
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(PictureContainer, WritesItemsAsACollectionInStoredOrder) {
    EnsureQtApplication();
    TPictureContainer container(nullptr);
    LoadBytes(AddItem(container, "INFO")->Picture(), InfoIconBytes());
    AddItem(container, "Empty", -4)->Picture().Stretch = true;

    // The container may store other properties as well, so Items is looked up by name.
    const StoredProperties properties = CollectProperties(container);
    const auto items = std::find_if(properties.begin(), properties.end(),
                                    [](const StoredProperty& p) { return p.Name == "Items"; });
    ASSERT_NE(items, properties.end());
    // Stretch, Frame, Name and Tag are written even at values such as false, 1 and 0. Picture.Data
    // is left out for an empty picture, so the second item has four properties where the first has
    // five.
    const StoredValue expected = StoredValue::MakeCollection({
        {{"Picture.Stretch", StoredValue::MakeBoolean(false)},
         {"Picture.Frame", StoredValue::MakeInteger(1)},
         {"Picture.Data", StoredValue::MakeBinary(ToBytes(InfoIconBytes()))},
         {"Name", StoredValue::MakeString("INFO")},
         {"Tag", StoredValue::MakeInteger(0)}},
        {{"Picture.Stretch", StoredValue::MakeBoolean(true)},
         {"Picture.Frame", StoredValue::MakeInteger(1)},
         {"Name", StoredValue::MakeString("Empty")},
         {"Tag", StoredValue::MakeInteger(-4)}},
    });
    EXPECT_EQ(items->Value, expected);
}

// Reading replaces the old items instead of adding to them. Bad data inside Items raises: a value
// that is no collection, an unknown item property, or a known one of the wrong type. A name the
// container itself does not know only returns false.
TEST(PictureContainer, ReadingItemsReplacesThemAndRejectsUnknownProperties) {
    TPictureContainer container(nullptr);
    AddItem(container, "OLD");
    EXPECT_TRUE(container.ReadProperty(
        "Items", StoredValue::MakeCollection({{{"Name", StoredValue::MakeString("NEW")}}})));
    ASSERT_EQ(container.Items().Count(), 1);
    EXPECT_EQ(container.Items().Items(0).Name, "NEW");

    EXPECT_THROW(container.ReadProperty("Items", StoredValue::MakeInteger(1)), Exception);
    EXPECT_THROW(container.ReadProperty("Items", StoredValue::MakeCollection(
                                                     {{{"Colour", StoredValue::MakeInteger(1)}}})),
                 Exception);
    EXPECT_THROW(container.ReadProperty("Items", StoredValue::MakeCollection(
                                                     {{{"Name", StoredValue::MakeInteger(1)}}})),
                 Exception);
    EXPECT_FALSE(container.ReadProperty("Pictures", StoredValue::MakeCollection({})));
}

// The demo's container: one item "INFO" holding the 8,478-byte icon.
class StoredContainer : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        icon_ = InfoIconBytes();
        // The binary form test spells out this length byte by byte, so a different icon would
        // break it.
        ASSERT_EQ(icon_.size(), 8478);
        LoadBytes(AddItem(container_, "INFO")->Picture(), icon_);
        // A second item showing frame 2 of a GIF: Frame must be read before Data.
        TPictureItem* gif = AddItem(container_, "Anim", 3);
        // Frame 2 is 3 x 3 at (4, 5), unlike frame 1 in both size and place, so the checks after
        // reading can tell which frame is shown.
        LoadBytes(gif->Picture(), ToQByteArray(testing::MakeGif(
                                      9, 9, {{0, 0, 2, 2, 1, true}, {4, 5, 3, 3, 1, true}})));
        gif->Picture().SetFrame(2);
    }

    StoredObject Stored() const {
        return StoredObject{
            "TPictureContainer", "PictureContainer1", CollectProperties(container_), {}};
    }

    // Shared by both round trips: applies what was read to a fresh container and compares that
    // with the fixture's, so nothing can be left over from earlier content.
    void ExpectSameContent(const StoredObject& read) {
        TPictureContainer copy(nullptr);
        ApplyProperties(copy, read.Properties);
        ASSERT_EQ(copy.Items().Count(), 2);
        const TPictureItem& info = copy.Items().Items(0);
        EXPECT_EQ(info.Name, "INFO");
        EXPECT_EQ(info.Tag, 0);
        EXPECT_EQ(info.Picture().SourceBytes(), icon_);
        EXPECT_FALSE(info.Picture().Stretch);
        EXPECT_EQ(info.Picture().Frame(), 1);
        EXPECT_EQ(info.Picture().Width(), 32);
        EXPECT_EQ(copy.PictureByName("INFO"), &info.Picture());
        const TPictureItem& gif = copy.Items().Items(1);
        EXPECT_EQ(gif.Name, "Anim");
        EXPECT_EQ(gif.Tag, 3);
        EXPECT_EQ(gif.Picture().Frame(), 2);
        // Offsets and width are those of the decoded frame, not of the 9 x 9 GIF, which shows that
        // the stored frame number took effect on decoding.
        EXPECT_EQ(gif.Picture().FrameOffsetX(), 4);
        EXPECT_EQ(gif.Picture().FrameOffsetY(), 5);
        EXPECT_EQ(gif.Picture().Width(), 3);
        // Storing the copy again must give the same properties, which also covers stored values
        // not checked one by one above.
        EXPECT_EQ(CollectProperties(copy), CollectProperties(container_));
    }

    TPictureContainer container_{nullptr};
    QByteArray icon_;
};

TEST_F(StoredContainer, BinaryFormHoldsTheIconAsTaggedBytesAndReadsBack) {
    const std::vector<std::uint8_t> form = WriteBinaryForm(Stored());
    // "Picture.Data" as a short string, the binary tag 0x0A, 8478 little-endian,
    // then the icon file unchanged.
    std::vector<std::uint8_t> expected = {12};
    const std::string name = "Picture.Data";
    expected.insert(expected.end(), name.begin(), name.end());
    // 8478 is 0x211E, so its four bytes, lowest first, are 1E 21 00 00.
    expected.insert(expected.end(), {0x0A, 0x1E, 0x21, 0x00, 0x00});
    expected.insert(expected.end(), icon_.cbegin(), icon_.cend());
    const auto at = std::search(form.begin(), form.end(), expected.begin(), expected.end());
    ASSERT_NE(at, form.end());
    // The icon starts 18 bytes into the match: 1 length byte, 12 of name, 1 tag and 4 of size. Its
    // first six bytes are the icon header, with type 1 and 5 images.
    EXPECT_EQ(std::vector<std::uint8_t>(at + 18, at + 24),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0x00, 0x05, 0x00}));

    ExpectSameContent(ReadBinaryForm(form));
}

TEST_F(StoredContainer, TextFormReadsBack) {
    // Only two fragments of the text are pinned, the brace that opens binary data and the quoted
    // string; the reading back checks the rest.
    const std::string text = WriteTextForm(Stored());
    EXPECT_NE(text.find("Picture.Data = {"), std::string::npos);
    EXPECT_NE(text.find("Name = 'INFO'"), std::string::npos);
    ExpectSameContent(ReadTextForm(text));
}

}  // namespace
}  // namespace htmlpopup
