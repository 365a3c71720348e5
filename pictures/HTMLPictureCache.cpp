#include "HTMLPictureCache.h"

#include "Exception.h"

namespace htmlpopup {

THTMLPicture* THTMLPictureCache::NewPicture() {
    auto picture = std::make_unique<THTMLPicture>();
    picture->cache_ = this;
    pictures_.push_back(std::move(picture));
    return pictures_.back().get();
}

THTMLPicture* THTMLPictureCache::LookupPicture(const std::string& key) const {
    for (const auto& picture : pictures_)
        if (picture->CacheKey() == key) return picture.get();
    return nullptr;
}

THTMLPicture* THTMLPictureCache::PictureAt(int index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return pictures_[static_cast<size_t>(index)].get();
}

}  // namespace htmlpopup
