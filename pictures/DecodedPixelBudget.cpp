/*
 * SetLimit, Use and MakeRoom all end in one eviction loop: the list holds the order of use, the
 * map finds a picture's place in that list, and the total moves with each entry added or removed.
 */
#include "DecodedPixelBudget.h"

#include "HTMLPicture.h"

namespace htmlpopup {

void DecodedPixelBudget::SetLimit(std::size_t bytes) {
    limit_ = bytes;
    DropUntilFits(0, nullptr);
}

void DecodedPixelBudget::Use(const THTMLPicture& picture, std::size_t bytes) {
    Release(picture);
    recent_.push_front({&picture, bytes});
    entries_[&picture] = recent_.begin();
    total_ += bytes;
    DropUntilFits(0, &picture);
}

void DecodedPixelBudget::Release(const THTMLPicture& picture) {
    const auto found = entries_.find(&picture);
    if (found == entries_.end()) return;
    total_ -= found->second->Bytes;
    recent_.erase(found->second);
    entries_.erase(found);
}

void DecodedPixelBudget::MakeRoom(std::size_t bytes) {
    DropUntilFits(bytes, nullptr);
}

void DecodedPixelBudget::DropUntilFits(std::size_t incoming, const THTMLPicture* keep) {
    while (total_ + incoming > limit_ && !recent_.empty() && recent_.back().Picture != keep) {
        // Copied out first, because Release erases the entry that holds the pointer.
        const THTMLPicture* oldest = recent_.back().Picture;
        Release(*oldest);
        // Runs after the entry is gone, so the picture clears its pixels without calling back into
        // the budget.
        oldest->DropDecodedPixels();
    }
}

}  // namespace htmlpopup
