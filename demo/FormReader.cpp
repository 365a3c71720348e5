/*
 * Builds a form from its parsed design in one depth-first walk, then makes a second pass over the
 * references collected on the way. Each object is checked, created, entered in a name table and
 * given its properties before its children are read. A hook passed along with each property picks
 * out events, which are bound at once, and references, which must wait for the end of the walk. A
 * failure leaves by exception and nothing is rolled back.
 */
#include "FormReader.h"

#include <QDebug>
#include <QFile>
#include <map>
#include <vector>

#include "ComponentClasses.h"
#include "Form.h"
#include "StoredFormApply.h"
#include "StoredFormError.h"
#include "StoredFormText.h"

namespace htmlpopup {

namespace {

// Changes only a to z, whatever the locale, so other bytes stay as they are. Names are stored and
// looked up in this form: "button3" and "Button3" both become "BUTTON3".
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Serves a single read. It borrows the form and the class registry, and pending references point
// into the registry, so its entries must stay in place until Read returns.
class FormReader {
public:
    FormReader(TForm& form, const TComponentClasses& classes) : form_(form), classes_(classes) {}

    void Read(const StoredObject& design) {
        // The class check comes before the first change, so a design of another class leaves the
        // form untouched.
        const TComponentClass& formClass = RootClass(design);
        if (design.Name.empty()) ThrowStoredFormError("the form has no name");
        form_.Name = design.Name;
        // The form enters the table first: a child with the form's name is then refused as a
        // duplicate, and a reference can name the form itself.
        named_[UpperAscii(design.Name)] = {&form_, design.ClassName};
        Apply(form_, design.Properties, Hook(form_, formClass, design.Name), design.Name);
        for (const StoredObject& child : design.Children) ReadObject(child, &form_, design.Name);
        // References must be set before Loaded, so that Loaded sees a form whose parts are already
        // connected.
        ResolveReferences();
        form_.Loaded();
    }

private:
    struct Named {
        TComponent* Component;
        std::string ClassName;
    };
    // Target and Set are borrowed from the form and the registry; the strings are copies, kept for
    // the lookup and for error messages.
    struct Fixup {
        TComponent* Target;
        const TComponentClass::ReferenceSetter* Set;
        std::string Property;
        std::string ObjectName;
        std::string Value;
    };

    // The class name must match exactly, case included. The registry entry is needed even though
    // the form already exists, because it lists the form's events and references.
    const TComponentClass& RootClass(const StoredObject& design) const {
        if (design.ClassName != form_.ClassName())
            ThrowStoredFormError("the design is of class " + design.ClassName + ", the form of " +
                                 form_.ClassName());
        const TComponentClass* formClass = classes_.Find(design.ClassName);
        if (!formClass) ThrowStoredFormError("unknown class " + design.ClassName);
        return *formClass;
    }

    // `parent` is the widget the object's controls go into; none when the object
    // holding it takes no controls.
    void ReadObject(const StoredObject& object, QWidget* parent, const std::string& parentName) {
        const TComponentClass* objectClass = classes_.Find(object.ClassName);
        // An entry without a Create function counts as unknown, since no component could be built
        // from it.
        if (!objectClass || !objectClass->Create)
            ThrowStoredFormError("unknown class " + object.ClassName + " of " + object.Name);
        // Names are checked before creation, so a refused object never becomes a component of the
        // form.
        CheckName(object);
        if (objectClass->IsControl && !parent)
            ThrowStoredFormError(object.Name + " cannot be placed in " + parentName);
        // Comparing names is enough here: only the form has this name, because CheckName refuses
        // it for every other object. An image list stored inside a group box is therefore an
        // error, although the group box accepts controls.
        if (!objectClass->IsControl && parentName != form_.Name)
            ThrowStoredFormError(object.Name + " must belong to the form, not to " + parentName);

        TComponent* component =
            objectClass->Create(&form_, objectClass->IsControl ? parent : nullptr);
        // AssignField finds the field by the component's name, so the name must be set first.
        component->Name = object.Name;
        // Entered before the children are read, so that a child repeating its parent's name is
        // caught.
        named_[UpperAscii(object.Name)] = {component, object.ClassName};
        if (!form_.AssignField(component))
            ThrowStoredFormError("the form's field " + object.Name + " does not take a " +
                                 object.ClassName);
        Apply(*component, object.Properties, Hook(*component, *objectClass, object.Name),
              object.Name);

        // When the class takes no controls, or the component is no widget, holder is null and a
        // control among the children is refused.
        QWidget* holder =
            objectClass->AcceptsControls ? dynamic_cast<QWidget*>(component) : nullptr;
        for (const StoredObject& child : object.Children) ReadObject(child, holder, object.Name);
    }

    // Applies the properties one by one, so that a value a component refuses is
    // reported with the object and the property it was meant for. Characters that
    // a property could not take are reported as a warning (standard error).
    static void Apply(TComponent& component, const StoredProperties& properties,
                      const StoredPropertyHook& hook, const std::string& objectName) {
        const StoredStringLossHook warn = [](const StoredStringLoss& loss) {
            qWarning().noquote() << QString::fromStdString("Stored form: " + loss.Message());
        };
        for (const StoredProperty& property : properties) {
            try {
                // A list of one property at a time lets the handler below know which property
                // failed.
                ApplyProperties(component, {property}, hook, objectName, warn);
            } catch (const Exception& failure) {
                const std::string message = failure.what();
                // A message that already has the prefix is rethrown unchanged, so it is not
                // wrapped twice. Any other gets its place added: "bad value" for Color of Button3
                // becomes "Button3.Color: bad value".
                if (message.rfind("Stored form: ", 0) == 0) throw;
                ThrowStoredFormError(objectName + "." + property.Name + ": " + message);
            }
        }
    }

    void CheckName(const StoredObject& object) const {
        if (object.Name.empty())
            ThrowStoredFormError("an object of class " + object.ClassName + " has no name");
        // The comparison ignores case, so "BUTTON3" after "Button3" is a duplicate.
        if (named_.count(UpperAscii(object.Name)))
            ThrowStoredFormError("the name " + object.Name + " is used twice");
    }

    StoredPropertyHook Hook(TComponent& component, const TComponentClass& componentClass,
                            const std::string& objectName) {
        // The component and its class are captured by reference, so the hook must not outlive the
        // Apply call it is made for. True means the property has been dealt with here; false
        // leaves it to the ordinary property handling.
        return [this, &component, &componentClass, objectName](TPersistent&,
                                                               const StoredProperty& property) {
            const auto event = componentClass.Events.find(property.Name);
            if (event != componentClass.Events.end()) {
                BindEvent(component, event->second, property, objectName);
                return true;
            }
            const auto reference = componentClass.References.find(property.Name);
            if (reference != componentClass.References.end()) {
                NoteReference(component, reference->second, property, objectName);
                return true;
            }
            return false;
        };
    }

    void BindEvent(TComponent& component, const TComponentClass::EventBinder& bind,
                   const StoredProperty& property, const std::string& objectName) const {
        // A null value leaves the event as it is, and the binder is not called.
        if (property.Value.ValueKind == StoredValue::Kind::Null) return;
        if (property.Value.ValueKind != StoredValue::Kind::Identifier)
            ThrowStoredFormError("the value of " + property.Name + " of " + objectName +
                                 " is not a method name");
        // The method is looked up in the form, however deep the component lies in the design.
        if (!bind(component, form_, property.Value.Text))
            ThrowStoredFormError("the form has no method " + property.Value.Text + " for " +
                                 property.Name + " of " + objectName);
    }

    void NoteReference(TComponent& component, const TComponentClass::ReferenceSetter& set,
                       const StoredProperty& property, const std::string& objectName) {
        // Clearing a reference needs no other component, so it is done at once instead of being
        // noted.
        if (property.Value.ValueKind == StoredValue::Kind::Null) {
            set(component, nullptr);
            return;
        }
        if (property.Value.ValueKind != StoredValue::Kind::Identifier)
            ThrowStoredFormError("the value of " + property.Name + " of " + objectName +
                                 " is not a component name");
        // Only the address of the setter is kept; it refers to the registry's own entry, not to a
        // local copy.
        fixups_.push_back({&component, &set, property.Name, objectName, property.Value.Text});
    }

    // A reference names a component of the form, or "Form1.Name" with the form's
    // own name before it.
    const Named* FindNamed(const std::string& value) const {
        std::string name = UpperAscii(value);
        const std::string formPrefix = UpperAscii(form_.Name) + ".";
        // "Form1.ImageList1" becomes "FORM1.IMAGELIST1" and then "IMAGELIST1". The dot belongs to
        // the prefix, so plain "Form1" is not cut and finds the form.
        if (name.rfind(formPrefix, 0) == 0) name = name.substr(formPrefix.size());
        const auto found = named_.find(name);
        return found == named_.end() ? nullptr : &found->second;
    }

    void ResolveReferences() {
        for (const Fixup& fixup : fixups_) {
            const Named* named = FindNamed(fixup.Value);
            if (!named)
                ThrowStoredFormError(fixup.Property + " of " + fixup.ObjectName +
                                     " names an unknown component " + fixup.Value);
            // The setter answers false when it does not accept the component found, for instance
            // one of another class.
            if (!(*fixup.Set)(*fixup.Target, named->Component))
                ThrowStoredFormError(fixup.Property + " of " + fixup.ObjectName +
                                     " cannot refer to " + fixup.Value + ", a " + named->ClassName);
        }
        fixups_.clear();
    }

    TForm& form_;
    const TComponentClasses& classes_;
    // Keyed by the upper-case name; it holds the form and each object created so far.
    std::map<std::string, Named> named_;
    std::vector<Fixup> fixups_;
};

}  // namespace

void ReadForm(TForm& form, const StoredObject& design, const TComponentClasses& classes) {
    FormReader(form, classes).Read(design);
}

void ReadFormResource(TForm& form, const QString& path, const TComponentClasses& classes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowStoredFormError("cannot read the design " + path.toStdString());
    // The size is passed on explicitly below, so a zero byte would not cut the text short. Parsing
    // finishes before ReadForm starts, so a text that cannot be parsed leaves the form unchanged.
    const QByteArray text = file.readAll();
    ReadForm(form, ReadTextForm(std::string(text.constData(), static_cast<size_t>(text.size()))),
             classes);
}

}  // namespace htmlpopup
