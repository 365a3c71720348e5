/*
 * Appends pictures and finds them by key through an index from each key to the positions that hold
 * it. Pictures are never taken out of the vector, so a stored position stays right for the cache's
 * life.
 */
#include "HTMLPictureCache.h"

#include "Exception.h"

namespace htmlpopup {

THTMLPicture* THTMLPictureCache::NewPicture() {
    auto picture = std::make_unique<THTMLPicture>();
    picture->cache_ = this;
    picture->cachePosition_ = pictures_.size();
    positionsByKey_[picture->CacheKey()].insert(picture->cachePosition_);
    pictures_.push_back(std::move(picture));
    return pictures_.back().get();
}

THTMLPicture* THTMLPictureCache::LookupPicture(const std::string& key) const {
    const auto found = positionsByKey_.find(key);
    if (found == positionsByKey_.end()) return nullptr;
    // The set is ordered, so its first position is the earliest made picture; RefileUnderNewKey
    // erases emptied sets, so there is one.
    return pictures_[*found->second.begin()].get();
}

THTMLPicture* THTMLPictureCache::PictureAt(int index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return pictures_[static_cast<size_t>(index)].get();
}

void THTMLPictureCache::RefileUnderNewKey(const THTMLPicture& picture, const std::string& oldKey) {
    const auto old = positionsByKey_.find(oldKey);
    old->second.erase(picture.cachePosition_);
    if (old->second.empty()) positionsByKey_.erase(old);
    positionsByKey_[picture.CacheKey()].insert(picture.cachePosition_);
}

}  // namespace htmlpopup
