// A form of the program, made from its stored design: a top-level window that is
// also the component owning every part of its design. The form class names the
// fields the design's components are put in and the methods the design binds its
// events to (its "published" fields and methods, by name); the form reader
// (FormReader.h) creates the components, applies their stored properties and uses
// these tables. Its own stored properties are Left, Top, Width, Height, Caption,
// Color, Font and OnCreate.
//
// Size. The design gives the form's outer size, frame and title bar included, and
// the place of the frame's corner. Here the window manager draws the frame, and how
// thick it is becomes known only once the window manager has framed the window:
// the form is made Width x Height inside at first and, as soon as the frame is
// known, is made smaller inside by the frame, so that the window as the user sees
// it is Width x Height at Left, Top. Without a window manager there is no frame.
// Whenever the frame changes later (another window manager, another theme) the
// outer size stays as it was.
//
// Ownership. The form owns every component of its design and every component
// created in code with it as owner (a run-time popup, popup windows); they are
// destroyed with it, before its widget part goes. A derived form whose fields or
// Notification must take part calls DestroyComponents() first in its destructor.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "Component.h"
#include "Exception.h"
#include "NotifyEvent.h"
#include "PopupTypes.h"
#include "Types.h"

namespace htmlpopup {

class TComponentClasses;

class TForm : public QWidget, public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // The class the stored design gives the form ("TForm1"): a design of another
    // class is refused.
    virtual std::string ClassName() const = 0;

    // Reads the design ":/forms/<ClassName>.dfm" (a Qt resource in the text form)
    // into this new form. Failures raise Exception; the components read until then
    // stay owned by the form.
    void ReadDesign(const TComponentClasses& classes);
    // Runs OnCreate: what the application does once the design is read.
    void DoCreate();

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The background, a system colour included (clBtnFace).
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The font of the form and, unless they set their own, of its controls.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    TNotifyEvent OnCreate;
    // Told when the window has been closed (the application ends its run when its
    // main form closes).
    std::function<void()> AfterClose;

    // Puts `component` into the published field of its name, if the form has one.
    // False when that field takes another class.
    bool AssignField(TComponent* component);
    // The published method of that name and kind; empty when there is none.
    TNotifyEvent NotifyMethod(const std::string& name) const;
    TAnchorClickEvent AnchorClickMethod(const std::string& name) const;
    // Called once the design is read: orders the tab chain by the controls'
    // TabOrder and gives the first control the focus.
    void Loaded();

    // The component's properties, then Left, Top, Width, Height, Caption, Color and
    // Font; OnCreate is bound by the form reader.
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    bool ReadProperty(const std::string& name, const StoredValue& value) override;
    // Empties the field of a component that goes.
    void Notification(TComponent* component, TOperation operation) override;

protected:
    template <class T>
    void PublishField(const std::string& name, T*& field) {
        fields_[name] = {[&field](TComponent* component) {
                             T* typed = dynamic_cast<T*>(component);
                             if (component && !typed) return false;
                             field = typed;
                             return true;
                         },
                         [&field](TComponent* component) {
                             if (field && static_cast<TComponent*>(field) == component)
                                 field = nullptr;
                         }};
    }
    void PublishNotifyMethod(const std::string& name, TNotifyEvent method);
    void PublishAnchorClickMethod(const std::string& name, TAnchorClickEvent method);

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct PublishedField {
        std::function<bool(TComponent*)> Assign;
        std::function<void(TComponent*)> Forget;
    };

    void ApplyFont();
    // Takes a new frame into account: the size inside changes by as much as the
    // frame does, so that the outer size stays.
    void KeepOuterSize();

    std::map<std::string, PublishedField> fields_;
    std::map<std::string, TNotifyEvent> notifyMethods_;
    std::map<std::string, TAnchorClickEvent> anchorClickMethods_;
    TColor color_ = clBtnFace;
    TFont font_;
    QMargins frameMargins_;  // the frame the size inside was last fitted to
};

}  // namespace htmlpopup
