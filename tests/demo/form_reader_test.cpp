// Reading a stored design into a form: objects created in order, owned by the
// form, nested controls placed in their parents, fields set, references resolved
// once every object exists, handlers bound by name; and a clear failure for each
// kind of mistake a design can hold.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <memory>
#include <vector>

#include "DemoTestSupport.h"
#include "Form.h"
#include "FormReader.h"
#include "StoredFormText.h"
#include "Unit1.h"

namespace htmlpopup {
namespace {

// A form whose handlers just record what they were called with, so a test can tell which handler
// ran, in what order and for which sender.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {
        // Ties the member to the name used in a design: reading an object of that name fills the
        // field, a component of another class is refused, and the field becomes null when the
        // component is destroyed.
        PublishField("Button1", Button1);
        PublishField("Popup1", Popup1);
        PublishField("Images1", Images1);
        PublishNotifyMethod("Button1Click", [this](TComponent* s) { Clicks.push_back(s); });
        PublishNotifyMethod("TestFormCreate", [this](TComponent* s) { Clicks.push_back(s); });
        // Methods are published by signature. An OnClick that names this one fails as if the form
        // had no such method.
        PublishAnchorClickMethod("Popup1AnchorClick", [this](TComponent*, const std::string& a) {
            Anchors.push_back(a);
        });
    }
    // Destroys the owned components while the members of this class still exist. Published fields
    // are emptied as their components go, and by the time the base destructor runs, the lifetime
    // of those fields has ended.
    ~TTestForm() override { DestroyComponents(); }

    // The reader compares this with the class on the first line of a design and refuses a design
    // made for another form.
    std::string ClassName() const override { return "TTestForm"; }

    TButton* Button1 = nullptr;
    THTMLPopup* Popup1 = nullptr;
    TImageList* Images1 = nullptr;
    std::vector<TComponent*> Clicks;
    std::vector<std::string> Anchors;
};

class FormReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureDemoApplication();
        // Fills a registry that belongs to this fixture, so TTestForm is not added to the shared
        // ComponentClasses().
        RegisterDemoClasses(classes);
        classes.Register(FormClass("TTestForm"));
        form = std::make_unique<TTestForm>(nullptr);
    }

    void Read(const std::string& text) { ReadForm(*form, ReadTextForm(text), classes); }

    // The message of the failure reading `text` gives.
    std::string FailureOf(const std::string& text) {
        try {
            Read(text);
        } catch (const Exception& failure) {
            return failure.what();
        }
        // Equals none of the expected messages, so a mistake the reader lets pass fails the
        // comparison and shows this text.
        return "(no failure)";
    }

    TComponentClasses classes;
    std::unique_ptr<TTestForm> form;
};

// One design for several cases: Popup1 refers to Images1, which is stored after it, and Button1 is
// nested in Group1. TTestForm publishes no field for Group1, which the reader accepts.
const char* const kDesign = R"(object TestForm: TTestForm
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'Test'
  OnCreate = TestFormCreate
  object Popup1: THTMLPopup
    Images = Images1
    OnAnchorClick = Popup1AnchorClick
  end
  object Images1: TImageList
    Width = 8
    Height = 8
  end
  object Group1: TGroupBox
    Left = 5
    Top = 6
    Width = 100
    Height = 90
    Caption = 'Group'
    TabOrder = 0
    object Button1: TButton
      Left = 7
      Top = 8
      Width = 60
      Height = 20
      Caption = 'Go'
      TabOrder = 0
      OnClick = Button1Click
    end
  end
end
)";

TEST_F(FormReaderTest, CreatesPlacesNamesAndConnectsTheDesignsObjects) {
    Read(kDesign);
    EXPECT_EQ(form->Name, "TestForm");
    EXPECT_EQ(form->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(form->Caption(), "Test");
    // Popup1, Images1, Group1 and Button1: the nested button counts too, because the form owns it.
    ASSERT_EQ(form->Components().size(), 4u);
    ASSERT_NE(form->Button1, nullptr);
    ASSERT_NE(form->Popup1, nullptr);
    ASSERT_NE(form->Images1, nullptr);
    EXPECT_EQ(form->Button1->Owner(), form.get());
    // Two steps up: the first parent is the group box, the second the form.
    EXPECT_EQ(form->Button1->parentWidget()->parentWidget(), form.get());
    EXPECT_EQ(form->Button1->geometry(), QRect(7, 8, 60, 20));
    EXPECT_EQ(form->Images1->Width(), 8);
    EXPECT_EQ(form->Popup1->Images(), form->Images1) << "a reference to an object stored later";

    form->Button1->click();
    form->DoCreate();
    // The order shows that reading fired nothing by itself: had the reader called OnCreate, the
    // form would stand before the button.
    EXPECT_EQ(form->Clicks, (std::vector<TComponent*>{form->Button1, form.get()}));
    form->Popup1->OnAnchorClick(form->Popup1, "target");
    EXPECT_EQ(form->Anchors, std::vector<std::string>{"target"});
}

TEST_F(FormReaderTest, FieldsEmptyWhenTheirComponentsGo) {
    Read(kDesign);
    // Two places refer to the image list, the form's field and the popup's Images; both must let
    // go of it.
    delete form->Images1;
    EXPECT_EQ(form->Images1, nullptr);
    EXPECT_EQ(form->Popup1->Images(), nullptr);
    delete form->Button1;
    EXPECT_EQ(form->Button1, nullptr);
}

TEST_F(FormReaderTest, EachMistakeGivesAClearFailure) {
    // Wraps the body in a valid form, so the mistake under test is the one the reader meets. The
    // first case is written out in full because its mistake is in the form's own line.
    const auto design = [](const std::string& body) {
        return "object TestForm: TTestForm\n" + body + "end\n";
    };
    // The pair B and b shows that component names are compared without regard to case. The
    // TImageList in a group box fails because it is not a control and so has no place in a parent,
    // while a TButton there would be accepted.
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"object TestForm: TForm1\nend\n", "the design is of class TForm1, the form of TTestForm"},
        {design("object M: TMemo\nend\n"), "unknown class TMemo of M"},
        {design("object Button1: TButton\nColour = clRed\nend\n"),
         "unknown property 'Colour' of Button1"},
        {design("object Button1: TButton\nOnClick = Nowhere\nend\n"),
         "the form has no method Nowhere for OnClick of Button1"},
        {design("object Button1: TButton\nOnClick = Popup1AnchorClick\nend\n"),
         "the form has no method Popup1AnchorClick for OnClick of Button1"},
        {design("object Popup1: THTMLPopup\nImages = Missing\nend\n"),
         "Images of Popup1 names an unknown component Missing"},
        {design("object Popup1: THTMLPopup\nImages = B\nend\nobject B: TButton\nend\n"),
         "Images of Popup1 cannot refer to B, a TButton"},
        {design("object B: TButton\nend\nobject b: TButton\nend\n"), "the name b is used twice"},
        {design("object B: TButton\nobject C: TButton\nend\nend\n"), "C cannot be placed in B"},
        {design("object G: TGroupBox\nobject I: TImageList\nend\nend\n"),
         "I must belong to the form, not to G"},
        {design("object Button1: TImageList\nend\n"),
         "the form's field Button1 does not take a TImageList"},
        {design("object B: TButton\nLeft = 'x'\nend\n"), "B.Left: Invalid property value for Left"},
        {design("object P: THTMLPopup\nShadeDirection = sdDiagonal\nend\n"),
         "P.ShadeDirection: Invalid property value for ShadeDirection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // A read can fail after some objects have been created. With a new form for each case,
        // leftovers such as Button1 or B cannot clash with the names of the next one.
        form = std::make_unique<TTestForm>(nullptr);
        EXPECT_EQ(FailureOf(c.Text), "Stored form: " + c.Message);
    }
}

// Global because qInstallMessageHandler takes a plain function pointer, which a lambda with
// captures cannot become.
std::vector<QString> gWarnings;

// Characters a Windows-1252 property cannot take become '?', and a warning names
// the property and the characters.
TEST_F(FormReaderTest, UnicodeStringsLosingCharactersAreReportedAsWarnings) {
    gWarnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) gWarnings.push_back(text);
        });
    // Character 233 exists in Windows-1252 as byte E9 and is kept; 35821 does not and becomes '?'.
    // In the strings, 1071 occurs twice: the warning counts 2 characters but lists the letter
    // once.
    Read(
        "object TestForm: TTestForm\n"
        "  Caption = 'Caf'#233' '#35821\n"
        "  object Popup1: THTMLPopup\n"
        "    Text.Strings = (\n"
        "      #1071#1071'ok'\n"
        "      'plain')\n"
        "  end\n"
        "end\n");
    qInstallMessageHandler(previous);
    // The caption holds one byte for each character. The space after \xE9 also ends the hex
    // escape.
    EXPECT_EQ(form->Caption(), "Caf\xE9 ?");
    EXPECT_EQ(form->Popup1->Text(), (TStrings{"??ok", "plain"}));
    EXPECT_EQ(gWarnings,
              (std::vector<QString>{
                  QString::fromUtf8("Stored form: TestForm.Caption: 1 character that "
                                    "Windows-1252 lacks became '?': \u8BED"),
                  QString::fromUtf8("Stored form: Popup1.Text.Strings: 2 characters that "
                                    "Windows-1252 lacks became '?': \u042F")}));
}

TEST_F(FormReaderTest, TheDemoDesignReadsIntoNoOtherForm) {
    EXPECT_THROW(form->ReadDesign(classes), Exception) << "no design of class TTestForm exists";
    auto demoForm = std::make_unique<TForm1>(nullptr);
    TComponentClasses withoutPopups;
    // The form's own class is registered, so the reader gets past the first line and fails at the
    // first object inside the form.
    withoutPopups.Register(FormClass("TForm1"));
    try {
        demoForm->ReadDesign(withoutPopups);
        ADD_FAILURE() << "read without the classes";
    } catch (const Exception& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "Stored form: unknown class TPictureContainer of PictureContainer1");
    }
}

}  // namespace
}  // namespace htmlpopup
