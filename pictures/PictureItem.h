// One named picture of a picture container: the picture it owns, the name markup
// refers to it by, and a free tag. Items live in a TPictureCollection, which
// creates and destroys them.
#pragma once

#include <memory>
#include <string>

#include "Component.h"
#include "Export.h"
#include "HTMLPicture.h"

namespace htmlpopup {

class TPictureCollection;

class HTMLPOPUP_EXPORT TPictureItem : public TPersistent {
public:
    TPictureItem(const TPictureItem&) = delete;
    TPictureItem& operator=(const TPictureItem&) = delete;
    ~TPictureItem() override;

    THTMLPicture& Picture() { return *picture_; }
    const THTMLPicture& Picture() const { return *picture_; }
    // Copies value into the item's own picture (THTMLPicture::Assign).
    void SetPicture(const THTMLPicture* value) { picture_->Assign(value); }

    int Tag = 0;
    std::string Name;

    TPictureCollection* Collection() const { return collection_; }

    // Copies Name, Tag and then the picture of another item (an empty picture as
    // an empty picture). A source that is no TPictureItem, or none, raises
    // EInvalidCast before anything is copied.
    void Assign(const TPersistent* source);

    // "Picture.Stretch", "Picture.Frame", "Picture.Data" (when not empty), "Name",
    // "Tag".
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    bool ReadProperty(const std::string& name, const StoredValue& value) override;

private:
    friend class TPictureCollection;
    explicit TPictureItem(TPictureCollection* collection);

    TPictureCollection* collection_;
    std::unique_ptr<THTMLPicture> picture_;
};

}  // namespace htmlpopup
