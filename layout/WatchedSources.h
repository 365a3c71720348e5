// The image sources a laid-out text reads, watched. The layout reads them through
// stand-ins that note every name and location it asks for; once it is done, what
// each question gave is noted with the change counts of the pictures and of the
// image list. Changed() then tells whether anything the layout read would now
// give another answer: another picture (or none) under a name or location, a
// picture or the image list changed since. File-type icons are the system's and
// are not watched.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "MarkupSources.h"
#include "RenderMarkup.h"

namespace htmlpopup {

class WatchedSources {
public:
    // Watches the sources of `params`; they must outlive this object.
    explicit WatchedSources(const RenderMarkupParams& params);
    WatchedSources(const WatchedSources&) = delete;
    WatchedSources& operator=(const WatchedSources&) = delete;

    // `params` with the stand-ins in place of its container, cache and image list.
    RenderMarkupParams Watching(RenderMarkupParams params);
    // After a layout: notes what every question asked so far gives now.
    void Seen();
    // Whether any question would now give another answer than the one noted.
    bool Changed() const;

private:
    enum class Where { Container, Cache };
    struct Question {
        Where From;
        std::string Key;
        const MarkupPicture* Answer = nullptr;
        std::uint64_t Changes = 0;
    };

    class Container : public MarkupPictureContainer {
    public:
        Container(const MarkupPictureContainer& real, WatchedSources& sources)
            : real_(real), sources_(sources) {}
        MarkupPicture* PictureByName(const std::string& key) const override;

    private:
        const MarkupPictureContainer& real_;
        WatchedSources& sources_;
    };

    class Cache : public MarkupPictureCache {
    public:
        Cache(MarkupPictureCache& real, WatchedSources& sources) : real_(real), sources_(sources) {}
        MarkupPicture* LookupPicture(const std::string& key) const override;
        MarkupPicture* NewPicture() override { return real_.NewPicture(); }

    private:
        MarkupPictureCache& real_;
        WatchedSources& sources_;
    };

    void Ask(Where from, const std::string& key);
    const MarkupPicture* Answer(const Question& question) const;

    const MarkupPictureContainer* container_;
    MarkupPictureCache* cache_;
    const MarkupImageList* images_;
    Container watchedContainer_;
    Cache watchedCache_;
    std::vector<Question> questions_;
    std::unordered_set<std::string> asked_;  // the questions' places and keys
    size_t seen_ = 0;                        // questions whose answers are noted
    std::uint64_t imageChanges_ = 0;
};

}  // namespace htmlpopup
