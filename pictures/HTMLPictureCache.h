// The pictures a popup window loaded by location, for the renderer: each location
// reference is loaded once into a picture filed under its upper-cased reference
// (the picture's CacheKey) and found again by that key on every later paint.
// Entries are only added; the cache owns its pictures and destroys them with
// itself.
//
// Markup can name many locations, and large pictures, so the cache bounds both:
// keys are found through an index in constant time (with the answer of a search
// in creation order), files are read only up to FileSizeLimit, the decoded
// pixels of its pictures are kept within DecodedBytesLimit (the least recently
// drawn drop theirs and decode them again from their bytes when next drawn), and
// the bytes of their files within SourceBytesLimit (the least recently used that
// can be read again from their file or resource are let go, and read again when a
// decode needs them). Pictures of one file share its bytes, whatever path named
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "DecodedPixelBudget.h"
#include "HTMLPicture.h"
#include "MarkupSources.h"
#include "SourceByteBudget.h"
#include "TextEncoding.h"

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
    // How the locations of its pictures are written: Windows-1252 (the start) or,
    // for a UTF-8 text, UTF-8, so that a path holds any character.
    TextEncoding LocationEncoding() const { return locationEncoding_; }
    void SetLocationEncoding(TextEncoding encoding) { locationEncoding_ = encoding; }

    // The most bytes of decoded pixels the cache's pictures keep between drawings
    // (default 256 MiB); lowering it drops pixels at once. A single picture larger
    // than the limit still keeps its pixels while it is the last one drawn.
    std::size_t DecodedBytesLimit() const { return pixelBudget_.Limit(); }
    void SetDecodedBytesLimit(std::size_t bytes) { pixelBudget_.SetLimit(bytes); }
    // The bytes of decoded pixels held now, and by how many pictures.
    std::size_t DecodedBytes() const { return pixelBudget_.Bytes(); }
    int DecodedCount() const { return pixelBudget_.Count(); }

    // The most bytes of image files the cache's pictures keep (default 256 MiB),
    // each file's once; lowering it lets go of bytes at once. Bytes that cannot be
    // read again (loaded from a stream) stay, over it too.
    std::size_t SourceBytesLimit() const { return sourceBudget_.Limit(); }
    void SetSourceBytesLimit(std::size_t bytes) { sourceBudget_.SetLimit(bytes); }
    // The bytes of image files held now, and in how many distinct buffers.
    std::size_t SourceBytes() const { return sourceBudget_.Bytes(); }
    int SourceCount() const { return sourceBudget_.Count(); }

private:
    friend class THTMLPicture;

    // The picture's CacheKey changed from oldKey.
    void RefileUnderNewKey(const THTMLPicture& picture, const std::string& oldKey);

    std::int64_t fileSizeLimit_ = THTMLPicture::kDefaultFileSizeLimit;
    TextEncoding locationEncoding_ = TextEncoding::Windows1252;
    // Before the pictures, which leave both budgets as they are destroyed.
    DecodedPixelBudget pixelBudget_;
    SourceByteBudget sourceBudget_;
    std::vector<std::unique_ptr<THTMLPicture>> pictures_;
    // The positions in pictures_ of the pictures with each key, in order.
    std::unordered_map<std::string, std::set<std::size_t>> positionsByKey_;
};

}  // namespace htmlpopup
