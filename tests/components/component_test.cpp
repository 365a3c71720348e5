/*
 * Checks that a destroyed component is announced to the other components of its owner, that a
 * TComponentRef to it empties, and that deleting an owner deletes what it owns.
 */
#include "Component.h"

#include <gtest/gtest.h>

#include <vector>

namespace htmlpopup {
namespace {

// Records every removal notice it receives and keeps a reference it clears then.
class Watcher : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Watched = nullptr;
    std::vector<TComponent*> Removed;
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove) {
            Removed.push_back(component);
            if (component == Watched) Watched = nullptr;
        }
        TComponent::Notification(component, operation);
    }
};

TEST(Component, OwnerDestroysWhatItOwnsAndSiblingsHearOfRemovals) {
    TComponent owner(nullptr);
    // Not deleted by the test: the owner on the stack destroys it at the end of the scope.
    auto* watcher = new Watcher(&owner);
    auto* target = new TComponent(&owner);
    watcher->Watched = target;
    TComponentRef<TComponent> ref(target);
    ASSERT_EQ(owner.Components().size(), 2u);

    // A direct delete must also take target off the owner's list, or the owner's destructor would
    // delete it again.
    delete target;
    EXPECT_EQ(watcher->Watched, nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(owner.Components().size(), 1u);
}

TEST(Component, RefStaysValidWhileTheComponentLives) {
    auto* owner = new TComponent(nullptr);
    auto* child = new TComponent(owner);
    TComponentRef<TComponent> ref(child);
    EXPECT_EQ(ref.Get(), child);
    delete owner;
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace htmlpopup
