// The pictures a popup window loaded by location, for the renderer: each location
// reference is loaded once into a picture filed under its upper-cased reference
// (the picture's CacheKey) and found again by that key on every later paint.
// Entries are only added; the cache owns its pictures and destroys them with
// itself. Its pictures read files only up to FileSizeLimit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HTMLPicture.h"
#include "MarkupSources.h"

namespace htmlpopup {

class THTMLPictureCache : public MarkupPictureCache {
public:
    THTMLPictureCache() = default;
    THTMLPictureCache(const THTMLPictureCache&) = delete;
    THTMLPictureCache& operator=(const THTMLPictureCache&) = delete;

    // A new empty picture, appended to the cache.
    THTMLPicture* NewPicture() override;
    // The first picture, in the order they were made, whose CacheKey equals key
    // byte for byte; null when there is none.
    THTMLPicture* LookupPicture(const std::string& key) const override;
    // Raises EListError outside 0 .. Count() - 1.
    THTMLPicture* PictureAt(int index) const;
    int Count() const { return static_cast<int>(pictures_.size()); }

    // The most bytes a picture of the cache reads from a file; a larger file loads
    // as a missing one does. Default THTMLPicture::kDefaultFileSizeLimit (64 MiB).
    std::int64_t FileSizeLimit() const { return fileSizeLimit_; }
    void SetFileSizeLimit(std::int64_t bytes) { fileSizeLimit_ = bytes; }

private:
    std::int64_t fileSizeLimit_ = THTMLPicture::kDefaultFileSizeLimit;
    std::vector<std::unique_ptr<THTMLPicture>> pictures_;
};

}  // namespace htmlpopup
