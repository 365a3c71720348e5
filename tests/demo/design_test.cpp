// The demo's form as its stored design makes it: every object in its place with
// its caption, tab order and handler, the designed popup's settings and text, the
// container's icon and the image list, and the references between them.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "DemoTestSupport.h"
#include "StoredFormApply.h"
#include "StoredFormText.h"
#include "Unit1.h"

namespace htmlpopup {
namespace {

class DesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: a widget cannot be built before the QApplication exists, and
        // ReadDesign below looks up the classes that this call registers.
        EnsureDemoApplication();
        form = std::make_unique<TForm1>(nullptr);
        form->ReadDesign(ComponentClasses());
        // Reading the design binds the create handler without calling it; this call runs it.
        form->DoCreate();
    }

    std::unique_ptr<TForm1> form;
};

// Parses the design from the source tree while the test runs, so the comparison is with the file
// itself. The function returns a value, which rules out ASSERT_TRUE; if the file does not open,
// the failure is recorded and the parser still runs, on empty text.
StoredObject DesignFile() {
    QFile file(HTMLPOPUP_SOURCE_DIR "/demo/Unit1.dfm");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return ReadTextForm(file.readAll().toStdString());
}

TEST_F(DesignTest, FormTakesItsPlaceCaptionColourAndFont) {
    EXPECT_EQ(form->Name, "Form1");
    EXPECT_EQ(form->geometry(), QRect(354, 123, 359, 189));
    EXPECT_EQ(form->Caption(), "HTML popup demo");
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->Font().Name, "MS Sans Serif");
    EXPECT_EQ(form->Font().Size, 8);
    EXPECT_EQ(form->Font().Color, clWindowText);
    EXPECT_EQ(form->Font().Style, TFontStyles{});
}

TEST_F(DesignTest, FormOwnsItsPartsInDesignOrderAndHoldsThemInItsFields) {
    std::vector<std::string> names;
    for (TComponent* component : form->Components()) names.push_back(component->Name);
    // Each group box comes directly before its own buttons. The buttons are in this list because
    // the form owns them, although their parent widget is the group box.
    EXPECT_EQ(names, (std::vector<std::string>{"PictureContainer1", "HTMLPopup1", "ImageList1",
                                               "GroupBox1", "Button3", "Button4", "Button5",
                                               "GroupBox2", "Button6", "Button7", "Button8"}));
    const std::vector<TComponent*> fields = {
        form->PictureContainer1, form->HTMLPopup1, form->ImageList1, form->GroupBox1,
        form->Button3,           form->Button4,    form->Button5,    form->GroupBox2,
        form->Button6,           form->Button7,    form->Button8};
    // Compares addresses in the same order, so each field must hold the very object the form owns
    // and not just one of the right class.
    EXPECT_EQ(fields, form->Components());
}

TEST_F(DesignTest, ControlsHaveTheirPlaceSizeCaptionAndTabOrder) {
    struct Row {
        TControl* Control;
        QWidget* Parent;
        QRect Geometry;
        const char* Caption;
        int TabOrder;
    };
    // Rows stand in the order of the design, which is not the tab order: Button5 is stored first
    // in GroupBox1 but has tab order 2. Positions are relative to the parent, so Button5 at 16,24
    // in a box at 16,8 lies at 32,32 in the form.
    const Row rows[] = {
        {form->GroupBox1, form.get(), {16, 8, 161, 137}, "Design time popup", 0},
        {form->Button5, form->GroupBox1, {16, 24, 129, 25}, "Show message", 2},
        {form->Button3, form->GroupBox1, {16, 56, 129, 25}, "Rollup message", 0},
        {form->Button4, form->GroupBox1, {16, 88, 129, 25}, "Hide message", 1},
        {form->GroupBox2, form.get(), {184, 8, 145, 137}, "Runtime popup", 1},
        {form->Button6, form->GroupBox2, {8, 24, 129, 25}, "Show message", 0},
        {form->Button7, form->GroupBox2, {8, 56, 129, 25}, "Rollup message", 1},
        {form->Button8, form->GroupBox2, {8, 88, 129, 25}, "Hide message", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Caption);
        EXPECT_EQ(row.Control->Widget().parentWidget(), row.Parent);
        EXPECT_EQ(row.Control->Widget().geometry(), row.Geometry);
        EXPECT_EQ(row.Control->Caption(), row.Caption);
        EXPECT_EQ(row.Control->TabOrder, row.TabOrder);
    }
}

TEST_F(DesignTest, TabChainFollowsTheTabOrderGroupByGroup) {
    std::vector<QWidget*> chain;
    QWidget* widget = form->Button3;
    // The focus chain is a ring that also passes through the form and the group boxes, so anything
    // that is not a TButton is skipped. The limit of 20 steps ends the walk when fewer than six
    // buttons turn up; the comparison below then fails instead of the loop running forever.
    for (int i = 0; i < 20 && chain.size() < 6; ++i, widget = widget->nextInFocusChain())
        if (dynamic_cast<TButton*>(widget)) chain.push_back(widget);
    // Buttons 3, 4 and 5 have tab orders 0, 1 and 2 within GroupBox1, whose own order is 0; the
    // buttons of GroupBox2, order 1, follow.
    EXPECT_EQ(chain, (std::vector<QWidget*>{form->Button3, form->Button4, form->Button5,
                                            form->Button6, form->Button7, form->Button8}));
    // The form is not shown in this fixture, so this is the child that would take the focus once
    // the window is activated: the first button of the chain.
    EXPECT_EQ(form->focusWidget(), form->Button3);
}

TEST_F(DesignTest, DesignedPopupHasItsSettings) {
    const THTMLPopup& popup = *form->HTMLPopup1;
    EXPECT_EQ(popup.BorderSize, 8);
    EXPECT_EQ(popup.Color, clInfoBk);
    EXPECT_EQ(popup.Font(), (TFont{"MS Sans Serif", 8, {}, clWindowText}));
    EXPECT_TRUE(popup.Hover);
    EXPECT_EQ(popup.Images(), form->ImageList1);  // stored after the popup
    EXPECT_EQ(popup.PopupLeft, 200);
    EXPECT_EQ(popup.PopupTop, 200);
    EXPECT_TRUE(popup.ShadeEnable);
    EXPECT_EQ(popup.ShadeStartColor, 15908738u);
    EXPECT_EQ(popup.ShadeEndColor, clWhite);
    EXPECT_EQ(popup.ShadeSteps, 40);
    EXPECT_EQ(popup.ShadeDirection, sdHorizontal);
    EXPECT_EQ(popup.PictureContainer(), form->PictureContainer1);
    EXPECT_EQ(popup.PopupWidth, 150);
    EXPECT_EQ(popup.PopupHeight, 150);
    // A bound handler cannot be compared with a method, so the test checks that one is set and
    // that the name it was bound by was kept.
    EXPECT_TRUE(static_cast<bool>(popup.OnAnchorClick));
    EXPECT_EQ(popup.AnchorClickHandlerName, "HTMLPopup1AnchorClick");
    ASSERT_EQ(popup.Text().size(), 4u);
    EXPECT_EQ(popup.Text()[0], "<IMG src=\"INFO\">");
    EXPECT_EQ(popup.Text()[1],
              "<B>More help on <FONT color=\"#FF0000\">all tags</FONT> that can be used is "
              "available.</B><BR>");
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // is a "starts with" test. The address between this part and the next one checked is left
    // open.
    EXPECT_EQ(popup.Text()[2].rfind("Click <A href=\"https://", 0), 0u);
    EXPECT_NE(popup.Text()[2].find("\">here</A> for a reference on all tags that can be used."),
              std::string::npos);
    EXPECT_EQ(popup.Text()[3], "");
}

TEST_F(DesignTest, ContainerHoldsTheIconFileAndImageListItsMaskedImage) {
    const TPictureCollection& items = form->PictureContainer1->Items();
    ASSERT_EQ(items.Count(), 1);
    const TPictureItem& item = items.Items(0);
    EXPECT_EQ(item.Name, "INFO");
    EXPECT_EQ(item.Tag, 0);
    EXPECT_FALSE(item.Picture().Stretch);
    EXPECT_EQ(item.Picture().Frame(), 1);
    EXPECT_EQ(item.Picture().Width(), 32);  // the icon's first image

    QFile icon(HTMLPOPUP_SOURCE_DIR "/demo/info.ico");
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    const QByteArray expected = icon.readAll();
    // Pins the size of the reference file, so a changed or cut-off icon is reported here and not
    // as a long difference of bytes below.
    ASSERT_EQ(expected.size(), 8478);
    // The picture's data is taken from what the item would write to a design. It must equal the
    // icon file byte for byte, so the container has to keep the original data and not an image
    // encoded anew.
    const StoredProperties stored = CollectProperties(item);
    const auto data = std::find_if(stored.begin(), stored.end(), [](const StoredProperty& p) {
        return p.Name == "Picture.Data";
    });
    ASSERT_NE(data, stored.end());
    EXPECT_EQ(data->Value.Bytes, std::vector<std::uint8_t>(expected.begin(), expected.end()));

    const TImageList& images = *form->ImageList1;
    EXPECT_EQ(images.Count(), 1);
    EXPECT_EQ(images.Width(), 16);
    EXPECT_EQ(images.Height(), 16);
    EXPECT_TRUE(images.Masked());
    const Bitmap image = images.Image(0);
    // The top byte of a pixel is its alpha. The image has 16 x 16 = 256 pixels, so a count from 1
    // to 255 shows that the mask was applied to a part of it: 0 would mean it was ignored, 256
    // that it wiped out the whole image.
    const auto transparent = std::count_if(image.Pixels.begin(), image.Pixels.end(),
                                           [](std::uint32_t p) { return (p >> 24) == 0; });
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, 256);
}

TEST_F(DesignTest, PopupWritesBackWhatTheDesignStores) {
    const StoredObject design = DesignFile();
    const auto stored = std::find_if(design.Children.begin(), design.Children.end(),
                                     [](const StoredObject& o) { return o.Name == "HTMLPopup1"; });
    // Stops the test here, since stored is dereferenced at the end.
    ASSERT_NE(stored, design.Children.end());
    StoredProperties written = CollectProperties(*form->HTMLPopup1);
    // Both front() and erase() below need at least one element.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front().Name, "Tag");  // the component's own, left out of the design
    written.erase(written.begin());
    // Compares names, values and order, so a property that is added, left out or moved when
    // writing shows up here.
    EXPECT_EQ(written, stored->Properties);
}

}  // namespace
}  // namespace htmlpopup
