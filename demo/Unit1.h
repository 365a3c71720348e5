// The demo's main form, TForm1: two groups of three buttons. The left group shows,
// rolls up and hides HTMLPopup1, the popup whose settings, text and picture come
// with the form's design (Unit1.dfm); the right group does the same with a popup
// the form builds in code when it is first needed and destroys when it is hidden.
// A click on an anchor opens its target with the desktop's default handler; the
// run-time popup's anchor "close" (exactly that) closes that popup instead.
//
// Every part of the form, its place, size, captions, tab order and handler names
// are in the design; the form only names its fields and methods for the reader.
// The popup windows are given titles ("HTMLPopup1", "RuntimePopup") once shown, so
// that tools and tests can find them.
#pragma once

#include <string>

#include "Button.h"
#include "Form.h"
#include "GroupBox.h"
#include "HTMLPopup.h"
#include "ImageList.h"
#include "PictureContainer.h"

namespace htmlpopup {

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);
    ~TForm1() override;

    std::string ClassName() const override { return "TForm1"; }

    // The parts of the design, in its order.
    TPictureContainer* PictureContainer1 = nullptr;
    THTMLPopup* HTMLPopup1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TButton* Button6 = nullptr;
    TButton* Button7 = nullptr;
    TButton* Button8 = nullptr;

    // The handlers the design names.
    void Button3Click(TComponent* Sender);
    void Button4Click(TComponent* Sender);
    void HTMLPopup1AnchorClick(TComponent* Sender, const std::string& Anchor);
    void Button5Click(TComponent* Sender);
    void Button6Click(TComponent* Sender);
    void Button8Click(TComponent* Sender);
    void FormCreate(TComponent* Sender);
    void Button7Click(TComponent* Sender);

    // The run-time popup, none while there is none.
    THTMLPopup* RuntimePopupComponent() const { return RuntimePopup.Get(); }

protected:
    // Builds the run-time popup and keeps it in RuntimePopup.
    virtual void CreateRuntimePopup();

    TComponentRef<THTMLPopup> RuntimePopup;

private:
    void RuntimePopupAnchorClick(TComponent* Sender, const std::string& Anchor);
    void DestroyRuntimePopup();
};

// The main form, while it exists.
extern TForm1* Form1;

}  // namespace htmlpopup
