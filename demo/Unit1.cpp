/*
 * Ties the design's names to the form's fields and handlers, and drives two popups from the
 * buttons. The designed popup is only shown and hidden, while the run-time one is built on demand
 * and deleted when dismissed. RuntimePopup is the state its handlers share: while it holds a popup
 * no second one is built, and destroying the popup empties it.
 */
#include "Unit1.h"

#include <QtCore/qglobal.h>

#include <QString>

#include "SystemOpen.h"

// The design is a resource of this library; a program linking it statically needs
// it registered by name.
static void RegisterDesignResource() {
    // The macro declares a function and must be used outside any namespace, which is why this
    // helper stands at global scope.
    Q_INIT_RESOURCE(Unit1);
}

namespace htmlpopup {

TForm1* Form1 = nullptr;

namespace {

const char* const kRuntimeAddress = "https://example.com/";

// Gives the popup's window a title once it has one, for tools that look windows up
// by name; the frameless window shows it nowhere.
void TitleWindow(const THTMLPopup* popup, const char* title) {
    // Callers come here after showing or rolling up, when the popup may already be gone; both
    // checks are needed.
    if (popup && popup->Window()) popup->Window()->setWindowTitle(QString::fromLatin1(title));
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    // A local static runs the registration once, however many forms are made, and before any of
    // them can read its design.
    static const bool designRegistered = (RegisterDesignResource(), true);
    (void)designRegistered;
    // The strings must match the object names in the design. The form keeps a reference to each
    // member, not its present value.
    PublishField("PictureContainer1", PictureContainer1);
    PublishField("HTMLPopup1", HTMLPopup1);
    PublishField("ImageList1", ImageList1);
    PublishField("GroupBox1", GroupBox1);
    PublishField("Button3", Button3);
    PublishField("Button4", Button4);
    PublishField("Button5", Button5);
    PublishField("GroupBox2", GroupBox2);
    PublishField("Button6", Button6);
    PublishField("Button7", Button7);
    PublishField("Button8", Button8);

    // These names must match the handler names in the design, or reading it fails.
    PublishNotifyMethod("Button3Click", [this](TComponent* s) { Button3Click(s); });
    PublishNotifyMethod("Button4Click", [this](TComponent* s) { Button4Click(s); });
    PublishAnchorClickMethod("HTMLPopup1AnchorClick", [this](TComponent* s, const std::string& a) {
        HTMLPopup1AnchorClick(s, a);
    });
    PublishNotifyMethod("Button5Click", [this](TComponent* s) { Button5Click(s); });
    PublishNotifyMethod("Button6Click", [this](TComponent* s) { Button6Click(s); });
    PublishNotifyMethod("Button8Click", [this](TComponent* s) { Button8Click(s); });
    PublishNotifyMethod("FormCreate", [this](TComponent* s) { FormCreate(s); });
    PublishNotifyMethod("Button7Click", [this](TComponent* s) { Button7Click(s); });
}

TForm1::~TForm1() {
    // The fields above are emptied as their components go.
    DestroyComponents();
    // Another TForm1 may be the main form, so the pointer is cleared only when it means this one.
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(TComponent* /*Sender*/) {
    RuntimePopup.Reset();
}

void TForm1::Button5Click(TComponent* /*Sender*/) {
    if (!HTMLPopup1) return;
    HTMLPopup1->ShowPopup();
    TitleWindow(HTMLPopup1, "HTMLPopup1");
}

void TForm1::Button3Click(TComponent* /*Sender*/) {
    if (!HTMLPopup1) return;
    // The reference, unlike a plain pointer, can be asked after the roll-up whether the popup
    // still exists.
    const TComponentRef<THTMLPopup> popup(HTMLPopup1);
    popup->RollupPopup();
    TitleWindow(popup.Get(), "HTMLPopup1");
}

void TForm1::Button4Click(TComponent* /*Sender*/) {
    if (HTMLPopup1) HTMLPopup1->HidePopup();
}

void TForm1::HTMLPopup1AnchorClick(TComponent* /*Sender*/, const std::string& Anchor) {
    OpenWithSystem(Anchor);
    if (HTMLPopup1) HTMLPopup1->HidePopup();
}

void TForm1::Button6Click(TComponent* /*Sender*/) {
    // While a run-time popup exists, further presses do nothing; Button8 or the "close" anchor
    // must remove it first.
    if (RuntimePopup) return;
    CreateRuntimePopup();
    RuntimePopup->ShowPopup();
    TitleWindow(RuntimePopup.Get(), "RuntimePopup");
}

void TForm1::Button7Click(TComponent* /*Sender*/) {
    if (RuntimePopup) return;
    CreateRuntimePopup();
    // Hide message or the popup's "close" may destroy it during the roll-up.
    const TComponentRef<THTMLPopup> popup = RuntimePopup;
    popup->RollupPopup();
    TitleWindow(popup.Get(), "RuntimePopup");
}

void TForm1::Button8Click(TComponent* /*Sender*/) {
    DestroyRuntimePopup();
}

void TForm1::CreateRuntimePopup() {
    // The form is the owner, so a popup still open when the form goes is destroyed with it.
    auto* popup = new THTMLPopup(this);
    RuntimePopup.Reset(popup);
    popup->PopupWidth = 200;
    popup->PopupHeight = 200;
    popup->BorderSize = 8;
    popup->PopupTop = 100;
    popup->PopupLeft = 100;
    popup->Font().Name = "Tahoma";
    popup->Font().Style.Bold = true;
    popup->OnAnchorClick = [this](TComponent* s, const std::string& a) {
        RuntimePopupAnchorClick(s, a);
    };
    const std::string address = kRuntimeAddress;
    popup->Text().push_back(
        "<font color=\"clred\">This is a runtime created message ...</font><BR><BR>");
    popup->Text().push_back("Inviting you to visit :<br>");
    // The address serves both as the target and as the visible text.
    popup->Text().push_back("<a href=\"" + address + "\">" + address + "</a>");
    // The target must stay exactly "close": RuntimePopupAnchorClick compares case too, and "Close"
    // would be handed to the desktop.
    popup->Text().push_back("<BR><BR>Press here to <a href=\"close\">close</a>");
}

void TForm1::RuntimePopupAnchorClick(TComponent* /*Sender*/, const std::string& Anchor) {
    if (Anchor == "close")
        DestroyRuntimePopup();
    else
        OpenWithSystem(Anchor);
}

void TForm1::DestroyRuntimePopup() {
    THTMLPopup* popup = RuntimePopup.Get();
    // Pressing Button8 with no run-time popup ends here.
    if (!popup) return;
    popup->HidePopup();
    delete popup;
    RuntimePopup.Reset();
}

}  // namespace htmlpopup
