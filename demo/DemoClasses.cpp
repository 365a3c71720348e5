/*
 * Builds the table entries that turn the class names in a design into live components and its
 * event names into handlers. Two templates fill in what non-visual components and controls have in
 * common; the popup and button entries add references and events to that. An event binder asks the
 * form for a method by name and stores it in the component. A design can use these classes once
 * RegisterDemoClasses has put them into the table it is read with.
 */
#include "DemoClasses.h"

#include "Button.h"
#include "ComponentClasses.h"
#include "Form.h"
#include "GroupBox.h"
#include "HTMLPopup.h"
#include "ImageList.h"
#include "PictureContainer.h"

namespace htmlpopup {

namespace {

// T must be constructible from an owner alone. The parent widget is ignored, and IsControl and
// AcceptsControls stay false.
template <class T>
TComponentClass NonVisualClass(const std::string& name) {
    TComponentClass componentClass;
    componentClass.ClassName = name;
    componentClass.Create = [](TComponent* owner, QWidget*) -> TComponent* { return new T(owner); };
    return componentClass;
}

// The lambda captures nothing, as T is fixed at compile time; T must be constructible from an
// owner and a parent widget.
template <class T>
TComponentClass ControlClass(const std::string& name, bool acceptsControls) {
    TComponentClass componentClass;
    componentClass.ClassName = name;
    componentClass.Create = [](TComponent* owner, QWidget* parent) -> TComponent* {
        return new T(owner, parent);
    };
    componentClass.IsControl = true;
    componentClass.AcceptsControls = acceptsControls;
    return componentClass;
}

TComponentClass PopupClass() {
    TComponentClass popup = NonVisualClass<THTMLPopup>("THTMLPopup");
    // The setter made here refuses a component of another class by returning false, and passes
    // null on to clear the reference.
    popup.References["Images"] = ReferenceProperty(&THTMLPopup::SetImages);
    popup.References["PictureContainer"] = ReferenceProperty(&THTMLPopup::SetPictureContainer);
    popup.Events["OnAnchorClick"] = [](TComponent& target, const TForm& form,
                                       const std::string& method) {
        TAnchorClickEvent handler = form.AnchorClickMethod(method);
        // The lookup comes before any change, so an unknown method name leaves the popup's present
        // handler in place.
        if (!handler) return false;
        auto& popupTarget = dynamic_cast<THTMLPopup&>(target);
        popupTarget.OnAnchorClick = std::move(handler);
        // The name is kept beside the handler because a bound function cannot tell which method
        // name it came from.
        popupTarget.AnchorClickHandlerName = method;
        return true;
    };
    return popup;
}

TComponentClass ButtonClass() {
    TComponentClass button = ControlClass<TButton>("TButton", false);
    button.Events["OnClick"] = [](TComponent& target, const TForm& form,
                                  const std::string& method) {
        TNotifyEvent handler = form.NotifyMethod(method);
        if (!handler) return false;
        // The cast is to a reference, so a target of another class throws std::bad_cast instead of
        // being skipped.
        dynamic_cast<TButton&>(target).OnClick = std::move(handler);
        return true;
    };
    return button;
}

}  // namespace

// Create stays empty and IsControl false, because a form is not built from its own entry.
TComponentClass FormClass(const std::string& name) {
    TComponentClass form;
    form.ClassName = name;
    form.AcceptsControls = true;
    // Here `target` receives the handler and `owner` supplies the methods.
    form.Events["OnCreate"] = [](TComponent& target, const TForm& owner,
                                 const std::string& method) {
        TNotifyEvent handler = owner.NotifyMethod(method);
        if (!handler) return false;
        dynamic_cast<TForm&>(target).OnCreate = std::move(handler);
        return true;
    };
    return form;
}

void RegisterDemoClasses(TComponentClasses& classes) {
    classes.Register(NonVisualClass<TPictureContainer>("TPictureContainer"));
    classes.Register(PopupClass());
    classes.Register(NonVisualClass<TImageList>("TImageList"));
    classes.Register(ControlClass<TGroupBox>("TGroupBox", true));
    classes.Register(ButtonClass());
    classes.Register(FormClass("TForm1"));
}

}  // namespace htmlpopup
