/*
 * Resolves an image source by asking the container first, and the cache only when that gave
 * nothing and the value contains "://".
 */
#include "FindPicture.h"

namespace htmlpopup {

namespace {

MarkupPicture* LoadThroughCache(const std::string& location, MarkupPictureCache& cache) {
    if (cache.LookupPicture(location) == nullptr) {
        MarkupPicture* fresh = cache.NewPicture();
        if (fresh != nullptr) {
            // The layout needs the picture's size now, so it must not load on a thread.
            fresh->SetLoadInBackground(false);
            fresh->LoadFromLocation(location);
        }
    }
    // Asked again instead of returning the new picture, so the result is whatever the cache now
    // holds for the location, including nullptr when it could not make an entry.
    return cache.LookupPicture(location);
}

}  // namespace

MarkupPicture* FindPicture(const std::string& value, const MarkupPictureContainer* container,
                           MarkupPictureCache* cache, bool utf8) {
    MarkupPicture* picture = nullptr;
    if ((utf8 || value.find(':') == std::string::npos) && container != nullptr)
        picture = container->PictureByName(value);
    if (picture == nullptr && value.find("://") != std::string::npos && cache != nullptr)
        picture = LoadThroughCache(value, *cache);
    if (picture != nullptr && picture->Empty()) return nullptr;
    return picture;
}

}  // namespace htmlpopup
