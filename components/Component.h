// Components: objects with an owner that destroys them with itself and tells the
// components it owns when one of them goes, so that references to it can be
// cleared. TComponentRef is such a reference that also empties itself when the
// component is destroyed, for the places where a stale pointer would be fatal.
// TPersistent is what the stored form reads and writes: published properties.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Export.h"
#include "StoredValue.h"

namespace htmlpopup {

class HTMLPOPUP_EXPORT TPersistent {
public:
    virtual ~TPersistent() = default;

    // Appends the published properties, in declaration order, with `prefix` before
    // each name ("Picture." for a picture inside an item).
    virtual void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const;
    // Applies one stored property; false when this object has no property of that
    // name (the caller reports it). Values of the wrong kind raise Exception.
    virtual bool ReadProperty(const std::string& name, const StoredValue& value);
    // True when the property `name` holds Unicode text as it is now, so that
    // ReadProperty takes its wide and UTF-8 strings as stored; every other
    // property is Windows-1252.
    virtual bool TakesUnicodeStrings(const std::string& /*name*/) const { return false; }
};

enum TOperation { opInsert, opRemove };

class HTMLPOPUP_EXPORT TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }

    std::string Name;
    int Tag = 0;

    // The notice an owner passes to all it owns when a component is inserted or
    // removed. Overrides clear their references, then call this one.
    virtual void Notification(TComponent* component, TOperation operation);

    // Destroys every owned component, newest first, each removal noticed by the
    // rest. A derived destructor calls it first when its own overrides of
    // Notification must still take part.
    void DestroyComponents();

    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    bool ReadProperty(const std::string& name, const StoredValue& value) override;

private:
    template <class T>
    friend class TComponentRef;

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A non-owning reference to a component that reads as null once the component is
// destroyed.
template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    TComponentRef(T* component) { Reset(component); }  // NOLINT: implicit by design

    void Reset(T* component = nullptr) {
        component_ = component;
        alive_ = component ? std::weak_ptr<bool>(component->alive_) : std::weak_ptr<bool>();
    }
    T* Get() const {
        auto alive = alive_.lock();
        return alive && *alive ? component_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* component_ = nullptr;
    std::weak_ptr<bool> alive_;
};

}  // namespace htmlpopup
