// Keeps the image file bytes a cache's pictures hold within a budget. A window
// may show many large files, and one file under many names ("a/./b.png",
// "a//b.png"), so the budget counts each source's bytes once however many
// pictures share it, and finds the source of a file by its identity (device and
// inode) for a picture that loads it under another path. Sources are in the order
// their bytes were last used (read or decoded); when the total passes the limit,
// the least recently used that can be read again (from files and resources) let
// their bytes go, and read them again when next needed. Bytes from streams cannot
// be read again: they count, and stay.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>

#include "PictureSource.h"
#include "RegularFile.h"

namespace htmlpopup {

class SourceByteBudget {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t{256} * 1024 * 1024;

    SourceByteBudget() = default;
    SourceByteBudget(const SourceByteBudget&) = delete;
    SourceByteBudget& operator=(const SourceByteBudget&) = delete;

    std::size_t Limit() const { return limit_; }
    // Takes the new limit and lets bytes go at once while the total exceeds it.
    void SetLimit(std::size_t bytes);
    // Bytes held, and by how many sources.
    std::size_t Bytes() const { return total_; }
    int Count() const { return held_; }

    // A picture takes `source` as its bytes, or gives it up.
    void Take(const std::shared_ptr<PictureSource>& source);
    void GiveUp(const PictureSource& source);
    // The source a picture holds of the file with `identity`; null when none does.
    std::shared_ptr<PictureSource> SourceOfFile(const FileIdentity& identity) const;

    // The source's bytes for a picture that needs them now: read again (after
    // room was made for them) when they were let go. The source becomes the most
    // recently used, and the least recently used others let go while the total
    // exceeds the limit; the source in use keeps its bytes, even alone over it.
    const QByteArray& BytesOf(PictureSource& source);
    // The source may have changed (where it can be read from, whether it holds
    // its bytes): counted again and made the most recently used.
    void Used(PictureSource& source);
    // Lets the source's bytes go, when it can read them again: nothing needs them.
    void LetGo(PictureSource& source);

private:
    struct Entry {
        std::shared_ptr<PictureSource> Source;
        int Pictures = 0;      // the pictures that hold it
        bool Counted = false;  // its bytes are in total_
        bool Recent = false;   // it is in recent_ (held and can be read again)
        std::list<PictureSource*>::iterator Place;
    };

    // Counts the source's bytes as it holds them, and files it among the recent.
    void Recount(Entry& entry);
    // Lets bytes go, least recently used first, while the total and `incoming`
    // exceed the limit; `keep` (the source in use) keeps its own.
    void LetGoUntilFits(std::size_t incoming, const PictureSource* keep);

    std::size_t limit_ = kDefaultLimit;
    std::size_t total_ = 0;
    int held_ = 0;
    std::list<PictureSource*> recent_;  // most recently used first
    std::unordered_map<const PictureSource*, Entry> entries_;
    std::map<FileIdentity, PictureSource*> files_;
};

}  // namespace htmlpopup
