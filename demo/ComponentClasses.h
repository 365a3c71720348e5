// The classes a form's stored design may name, as the form reader needs them: how
// to create a component of the class, whether it is a control (it needs a parent
// widget) and may hold controls, which of its properties name another component
// (resolved once every component of the design exists) and which are events
// (bound to a method of the form by the method's name). Everything else a
// component reads itself (ReadProperty).
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "Component.h"

namespace htmlpopup {

class TForm;

struct TComponentClass {
    std::string ClassName;
    // Creates a component owned by `owner`, a control inside `parent`. Empty for
    // the class of a form, which the application creates before its design is read.
    std::function<TComponent*(TComponent* owner, QWidget* parent)> Create;
    bool IsControl = false;
    bool AcceptsControls = false;
    // Sets the reference property to `value` (none included); false when the
    // value is of a class the property does not take.
    using ReferenceSetter = std::function<bool(TComponent& target, TComponent* value)>;
    std::map<std::string, ReferenceSetter> References;
    // Binds the event to the form's method named `method`; false when the form has
    // no method of that name and kind.
    using EventBinder =
        std::function<bool(TComponent& target, const TForm& form, const std::string& method)>;
    std::map<std::string, EventBinder> Events;
};

class TComponentClasses {
public:
    // Adds the class, or replaces the one of the same name.
    void Register(TComponentClass componentClass);
    // The class of that name (exact, as the design writes it), or none.
    const TComponentClass* Find(const std::string& className) const;

private:
    std::map<std::string, TComponentClass> classes_;
};

// The classes of the program, registered as its units start.
TComponentClasses& ComponentClasses();

// A setter for a reference property of `Target` that takes components of class
// `Value` through `set` (e.g. &THTMLPopup::SetImages).
template <class Target, class Value>
TComponentClass::ReferenceSetter ReferenceProperty(void (Target::*set)(Value*)) {
    return [set](TComponent& target, TComponent* value) {
        Value* typed = dynamic_cast<Value*>(value);
        if (value && !typed) return false;
        (dynamic_cast<Target&>(target).*set)(typed);
        return true;
    };
}

}  // namespace htmlpopup
