// The items of a picture container, in order. The collection owns its items and
// remembers the component that owns it (the container), which is what name paths
// of the stored form go through.
#pragma once

#include <memory>
#include <vector>

#include "Component.h"
#include "Export.h"
#include "PictureItem.h"

namespace htmlpopup {

class HTMLPOPUP_EXPORT TPictureCollection : public TPersistent {
public:
    explicit TPictureCollection(TComponent* owner) : owner_(owner) {}
    TPictureCollection(const TPictureCollection&) = delete;
    TPictureCollection& operator=(const TPictureCollection&) = delete;

    TComponent* Owner() const { return owner_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EListError outside 0 .. Count() - 1.
    TPictureItem& Items(int index) const;

    // A new item with an empty picture, at the end.
    TPictureItem* Add();
    // Frees the item at index and its picture (EListError outside the range).
    void Delete(int index);
    void Clear();

    // Replaces the items by copies of the source's, in order (Clear, then for each
    // source item Add and TPictureItem::Assign). Assigning a collection to itself
    // changes nothing.
    void Assign(const TPictureCollection& source);

    // The items as a stored collection value, and back; reading replaces the items
    // and applies each item's properties in stored order.
    StoredValue ToStoredValue() const;
    void ReadStoredValue(const StoredValue& value);

private:
    TComponent* owner_;
    std::vector<std::unique_ptr<TPictureItem>> items_;
};

}  // namespace htmlpopup
