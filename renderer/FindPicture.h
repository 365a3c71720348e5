// Resolving an image source to a picture for the inline image and page
// background tags: a name without ":" from the picture container, a location
// with "://" from the picture cache (loaded there on first use).
#pragma once

#include <string>

#include "MarkupSources.h"

namespace htmlpopup {

// The picture for the source value, or nullptr: the container's picture of that
// name when the value has no ":" (in UTF-8 text the container is asked for
// every value first: it may know sources of its own, such as Qt resources); for
// a value with "://" the cached picture, loaded in the foreground into a new
// cache entry when the cache has none yet. A picture that is empty counts as
// none.
MarkupPicture* FindPicture(const std::string& value, const MarkupPictureContainer* container,
                           MarkupPictureCache* cache, bool utf8 = false);

}  // namespace htmlpopup
