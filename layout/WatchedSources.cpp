#include "WatchedSources.h"

namespace htmlpopup {

namespace {

const MarkupPictureContainer& NoContainer() {
    static const struct : MarkupPictureContainer {
        MarkupPicture* PictureByName(const std::string&) const override { return nullptr; }
    } none;
    return none;
}

MarkupPictureCache& NoCache() {
    static struct : MarkupPictureCache {
        MarkupPicture* LookupPicture(const std::string&) const override { return nullptr; }
        MarkupPicture* NewPicture() override { return nullptr; }
    } none;
    return none;
}

}  // namespace

WatchedSources::WatchedSources(const RenderMarkupParams& params)
    : container_(params.PictureContainer),
      cache_(params.PictureCache),
      images_(params.Images),
      watchedContainer_(container_ != nullptr ? *container_ : NoContainer(), *this),
      watchedCache_(cache_ != nullptr ? *cache_ : NoCache(), *this) {}

RenderMarkupParams WatchedSources::Watching(RenderMarkupParams params) {
    params.PictureContainer = container_ != nullptr ? &watchedContainer_ : nullptr;
    params.PictureCache = cache_ != nullptr ? &watchedCache_ : nullptr;
    params.Images = images_;
    return params;
}

MarkupPicture* WatchedSources::Container::PictureByName(const std::string& key) const {
    sources_.Ask(Where::Container, key);
    return real_.PictureByName(key);
}

MarkupPicture* WatchedSources::Cache::LookupPicture(const std::string& key) const {
    sources_.Ask(Where::Cache, key);
    return real_.LookupPicture(key);
}

// A long text names the same few pictures again and again: each is noted once.
void WatchedSources::Ask(Where from, const std::string& key) {
    // The tag keeps the same key asked of both sources as two questions: "nlogo" and "llogo".
    const char tag = from == Where::Container ? 'n' : 'l';
    if (asked_.insert(tag + key).second) questions_.push_back(Question{from, key});
}

const MarkupPicture* WatchedSources::Answer(const Question& question) const {
    if (question.From == Where::Container) return container_->PictureByName(question.Key);
    return cache_->LookupPicture(question.Key);
}

void WatchedSources::Seen() {
    // Goes on where the last call stopped: after 3 noted questions, 2 new ones fill places 3 and
    // 4, and the earlier answers stay as noted.
    for (; seen_ < questions_.size(); ++seen_) {
        Question& question = questions_[seen_];
        question.Answer = Answer(question);
        question.Changes = question.Answer != nullptr ? question.Answer->ChangeCount() : 0;
    }
    if (images_ != nullptr) imageChanges_ = images_->ChangeCount();
}

bool WatchedSources::Changed() const {
    if (images_ != nullptr && images_->ChangeCount() != imageChanges_) return true;
    for (size_t i = 0; i < seen_; ++i) {
        const Question& question = questions_[i];
        const MarkupPicture* answer = Answer(question);
        // Pointers are compared first, so the noted picture, which may no longer exist, is never
        // dereferenced; the count is read from the current answer.
        if (answer != question.Answer) return true;
        if (answer != nullptr && answer->ChangeCount() != question.Changes) return true;
    }
    return false;
}

}  // namespace htmlpopup
