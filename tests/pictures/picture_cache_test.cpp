// THTMLPictureCache: exact-key lookup in creation order (also as keys change),
// ownership of the pictures, index errors, and the renderer's way of filling it.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "Exception.h"
#include "FindPicture.h"
#include "HTMLPictureCache.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;

TEST(HTMLPictureCache, LookupIsExactAndTheEarlierOfEqualKeysWins) {
    THTMLPictureCache cache;
    EXPECT_EQ(cache.LookupPicture(""), nullptr);
    EXPECT_EQ(cache.LookupPicture("X://A"), nullptr);

    THTMLPicture* unnamed = cache.NewPicture();
    EXPECT_TRUE(unnamed->Empty());
    THTMLPicture* first = cache.NewPicture();
    first->SetLoadInBackground(false);
    first->LoadFromLocation("x://a");
    THTMLPicture* second = cache.NewPicture();
    second->SetLoadInBackground(false);
    second->LoadFromLocation("X://A");

    EXPECT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.LookupPicture(""), unnamed);  // only the empty key finds it
    EXPECT_EQ(cache.LookupPicture("X://A"), first);
    EXPECT_EQ(cache.LookupPicture("x://a"), nullptr);  // the cache raises nothing
    EXPECT_EQ(cache.LookupPicture("X://A "), nullptr);
    EXPECT_EQ(cache.PictureAt(2), second);
}

// The first picture, in creation order, with the key: what LookupPicture gives.
THTMLPicture* SearchInOrder(const THTMLPictureCache& cache, const std::string& key) {
    for (int i = 0; i < cache.Count(); ++i)
        if (cache.PictureAt(i)->CacheKey() == key) return cache.PictureAt(i);
    return nullptr;
}

// Pictures made, and given locations again, in random order: after every step the
// lookup of each key (the empty key of pictures without a location too) gives the
// first picture with it.
TEST(HTMLPictureCache, LookupAgreesWithASearchInOrderAsKeysChange) {
    const std::vector<std::string> keys = {"", "X://A", "X://B", "X://C", "X://D"};
    std::mt19937 random(13);
    THTMLPictureCache cache;
    for (int step = 0; step < 400; ++step) {
        const std::string& key = keys[random() % keys.size()];
        THTMLPicture* picture = cache.Count() > 0 && random() % 2 == 0
                                    ? cache.PictureAt(static_cast<int>(random() % cache.Count()))
                                    : cache.NewPicture();
        picture->SetLoadInBackground(false);
        picture->LoadFromLocation(key);
        for (const std::string& k : keys) {
            SCOPED_TRACE("step " + std::to_string(step) + ", key " + k);
            ASSERT_EQ(cache.LookupPicture(k), SearchInOrder(cache, k));
        }
    }
}

TEST(HTMLPictureCache, PictureAtOutsideTheListRaisesAListError) {
    THTMLPictureCache cache;
    EXPECT_THROW(cache.PictureAt(0), EListError);
    cache.NewPicture();
    EXPECT_NO_THROW(cache.PictureAt(0));
    for (int index : {-1, 1, 100}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(cache.PictureAt(index), EListError);
    }
}

TEST(HTMLPictureCache, DestroyingTheCacheDestroysItsPictures) {
    // Each picture holds a handler that holds the token; a destroyed picture
    // releases it.
    auto token = std::make_shared<int>(0);
    {
        THTMLPictureCache cache;
        for (int i = 0; i < 3; ++i) cache.NewPicture()->OnChange = [token](TGraphic*) {};
        EXPECT_EQ(token.use_count(), 4);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(HTMLPictureCache, TheRendererLoadsALocationOnceForManyPaints) {
    EnsureQtApplication();
    THTMLPictureCache cache;
    MarkupPicture* shown = nullptr;
    for (int paint = 0; paint < 100; ++paint) shown = FindPicture("RES://INFO", nullptr, &cache);
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(shown, cache.PictureAt(0));
    EXPECT_EQ(shown->Width(), 32);

    // A location that loads nothing stays in the cache, empty, and is not tried again.
    for (int paint = 0; paint < 5; ++paint)
        EXPECT_EQ(FindPicture("HTTP://NOWHERE/X.GIF", nullptr, &cache), nullptr);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_FALSE(cache.PictureAt(1)->DownloadPending());
    EXPECT_EQ(cache.PictureAt(1)->PendingLocation(), "HTTP://NOWHERE/X.GIF");
}

}  // namespace
}  // namespace htmlpopup
