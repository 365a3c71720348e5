/*
 * Copies, stores and reads back one item, handling its name and tag itself and handing the
 * picture's properties on under a prefix. WriteProperties and ReadProperty must agree on the
 * names, because a stored collection is read back through them.
 */
#include "PictureItem.h"

#include "Exception.h"

namespace htmlpopup {

namespace {

const std::string kPicturePrefix = "Picture.";

}  // namespace

TPictureItem::TPictureItem(TPictureCollection* collection)
    : collection_(collection), picture_(std::make_unique<THTMLPicture>()) {}

TPictureItem::~TPictureItem() = default;

void TPictureItem::Assign(const TPersistent* source) {
    // The cast gives null both for a null source and for an object of another type, so one test
    // covers the two.
    const auto* item = dynamic_cast<const TPictureItem*>(source);
    if (item == nullptr) throw EInvalidCast();
    Name = item->Name;
    Tag = item->Tag;
    // An empty picture has nothing to decode (and stores no "Data"): the copy is
    // an empty picture too, where decoding its zero bytes would fail the copy.
    if (item->picture_->Empty())
        picture_->Assign(nullptr);
    else
        picture_->Assign(item->picture_.get());
}

void TPictureItem::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    picture_->WriteProperties(out, prefix + kPicturePrefix);
    out.push_back({prefix + "Name", StoredValue::MakeString(Name)});
    out.push_back({prefix + "Tag", StoredValue::MakeInteger(Tag)});
}

bool TPictureItem::ReadProperty(const std::string& name, const StoredValue& value) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: "Picture.Frame" reaches the picture as "Frame".
    if (name.rfind(kPicturePrefix, 0) == 0)
        return picture_->ReadProperty(name.substr(kPicturePrefix.size()), value);
    if (name == "Name") {
        if (value.ValueKind != StoredValue::Kind::String)
            throw Exception("Invalid property value for Name");
        Name = value.Text;
        return true;
    }
    if (name == "Tag") {
        if (value.ValueKind != StoredValue::Kind::Integer)
            throw Exception("Invalid property value for Tag");
        Tag = static_cast<int>(value.Integer);
        return true;
    }
    // False means the name is unknown here; TPictureCollection::ReadStoredValue turns it into an
    // exception.
    return false;
}

}  // namespace htmlpopup
