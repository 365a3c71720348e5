/*
 * Limits the picture bytes held in memory by letting go of the least recently used sources that
 * can be read again. Each entry counts the pictures using a source, and recent_ lists the sources
 * that may be let go, newest first. Recount brings the totals and that list in line with a
 * source's state, so it must follow whatever drops or restores bytes. Sources that cannot be read
 * again still count, so the total can stay above the limit.
 */
#include "SourceByteBudget.h"

namespace htmlpopup {

void SourceByteBudget::SetLimit(std::size_t bytes) {
    limit_ = bytes;
    LetGoUntilFits(0, nullptr);
}

void SourceByteBudget::Take(const std::shared_ptr<PictureSource>& source) {
    Entry& entry = entries_[source.get()];
    if (entry.Pictures++ == 0) {
        entry.Source = source;
        if (source->File()) files_.emplace(*source->File(), source.get());
    }
    Used(*source);
}

void SourceByteBudget::GiveUp(const PictureSource& source) {
    const auto found = entries_.find(&source);
    if (found == entries_.end() || --found->second.Pictures > 0) return;
    Entry& entry = found->second;
    if (entry.Counted) {
        total_ -= static_cast<std::size_t>(source.Size());
        --held_;
    }
    if (entry.Recent) recent_.erase(entry.Place);
    if (source.File()) {
        const auto file = files_.find(*source.File());
        // emplace in Take keeps an earlier source of the same identity, so the file entry may
        // belong to another one.
        if (file != files_.end() && file->second == &source) files_.erase(file);
    }
    // Comes last, as it may release the final reference to source.
    entries_.erase(found);
}

std::shared_ptr<PictureSource> SourceByteBudget::SourceOfFile(const FileIdentity& identity) const {
    const auto file = files_.find(identity);
    if (file == files_.end()) return nullptr;
    return entries_.at(file->second).Source;
}

const QByteArray& SourceByteBudget::BytesOf(PictureSource& source) {
    // Room is made before reading: with a limit of 100, 80 held and 30 coming, old sources go
    // until at most 70 remain.
    if (!source.Held()) LetGoUntilFits(static_cast<std::size_t>(source.Size()), &source);
    const QByteArray& bytes = source.Bytes();
    Used(source);
    return bytes;
}

void SourceByteBudget::Used(PictureSource& source) {
    const auto found = entries_.find(&source);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    // Taken out first so that Recount puts it back at the front; otherwise it would keep its old
    // place.
    if (entry.Recent) {
        recent_.erase(entry.Place);
        entry.Recent = false;
    }
    Recount(entry);
    LetGoUntilFits(0, &source);
}

void SourceByteBudget::LetGo(PictureSource& source) {
    source.LetGo();
    const auto found = entries_.find(&source);
    if (found != entries_.end()) Recount(found->second);
}

void SourceByteBudget::Recount(Entry& entry) {
    const PictureSource& source = *entry.Source;
    const auto size = static_cast<std::size_t>(source.Size());
    const bool counted = source.Held() && size > 0;
    if (counted != entry.Counted) {
        entry.Counted = counted;
        total_ = entry.Counted ? total_ + size : total_ - size;
        held_ += entry.Counted ? 1 : -1;
    }
    const bool recent = source.Held() && source.CanReadAgain();
    if (recent && !entry.Recent) entry.Place = recent_.insert(recent_.begin(), entry.Source.get());
    if (!recent && entry.Recent) recent_.erase(entry.Place);
    entry.Recent = recent;
}

void SourceByteBudget::LetGoUntilFits(std::size_t incoming, const PictureSource* keep) {
    // Used has just put keep at the front, so finding it at the back means no other source is left
    // to drop.
    while (total_ + incoming > limit_ && !recent_.empty() && recent_.back() != keep) {
        PictureSource* oldest = recent_.back();
        oldest->LetGo();
        // Removes the source from recent_, without which the loop would meet it again forever.
        Recount(entries_.at(oldest));
    }
}

}  // namespace htmlpopup
