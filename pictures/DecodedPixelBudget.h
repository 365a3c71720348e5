// Keeps the decoded pixels of a cache's pictures within a memory budget. A decoded
// picture can be far larger than its file (a 70 KB PNG of 4000 x 4000 pixels
// decodes to 61 MiB), so a window that showed many large pictures would otherwise
// hold all of them for its whole life. The budget knows which pictures hold
// pixels, how many bytes each, and the order in which they were last used (drawn
// or decoded); when the total passes the limit, the least recently used pictures
// drop their pixels, and decode them again from their bytes when next drawn.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

namespace htmlpopup {

class THTMLPicture;

class DecodedPixelBudget {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t{256} * 1024 * 1024;

    std::size_t Limit() const { return limit_; }
    // Takes the new limit and drops pixels at once while the total exceeds it.
    void SetLimit(std::size_t bytes);
    // Bytes of decoded pixels held, and by how many pictures.
    std::size_t Bytes() const { return total_; }
    int Count() const { return static_cast<int>(entries_.size()); }

    // `picture` holds `bytes` of pixels and is being used: it becomes the most
    // recently used, and the least recently used others drop theirs while the
    // total exceeds the limit. The picture in use always keeps its pixels, even
    // when they alone exceed the limit.
    void Use(const THTMLPicture& picture, std::size_t bytes);
    // `picture` no longer holds pixels.
    void Release(const THTMLPicture& picture);
    // Drops the least recently used pictures' pixels until `bytes` more fit within
    // the limit: room made before a picture decodes its dropped pixels again.
    void MakeRoom(std::size_t bytes);

private:
    struct Entry {
        const THTMLPicture* Picture;
        std::size_t Bytes;
    };

    // Drops pixels, least recently used first, while the total and `incoming`
    // exceed the limit; `keep` (the picture in use) is never dropped.
    void DropUntilFits(std::size_t incoming, const THTMLPicture* keep);

    std::size_t limit_ = kDefaultLimit;
    std::size_t total_ = 0;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<const THTMLPicture*, std::list<Entry>::iterator> entries_;
};

}  // namespace htmlpopup
