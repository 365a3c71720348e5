// A non-visual component holding named pictures for the markup: its Items are
// edited at design time and stored with the form, and the renderer finds a
// picture by name with PictureByName. The container owns its collection, the
// collection its items, each item its picture; PictureByName lends the picture,
// valid while its item lives.
#pragma once

#include <memory>
#include <string>

#include "Component.h"
#include "Export.h"
#include "HTMLPicture.h"
#include "MarkupSources.h"
#include "PictureCollection.h"
#include "PictureItem.h"

namespace htmlpopup {

class HTMLPOPUP_EXPORT TPictureContainer : public TComponent, public MarkupPictureContainer {
public:
    explicit TPictureContainer(TComponent* owner);
    ~TPictureContainer() override;

    TPictureCollection& Items() { return *items_; }
    const TPictureCollection& Items() const { return *items_; }
    // Copies value's items into the container's own collection.
    void SetItems(const TPictureCollection& value) { items_->Assign(value); }

    // The picture of the first item whose Name, with ASCII letters a-z raised,
    // equals key byte for byte (the key is not raised); null when none does.
    THTMLPicture* PictureByName(const std::string& key) const override;

    // The component's properties, then "Items" as a collection value.
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    bool ReadProperty(const std::string& name, const StoredValue& value) override;

private:
    std::unique_ptr<TPictureCollection> items_;
};

}  // namespace htmlpopup
