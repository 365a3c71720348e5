// The classic popup window's accessible tree, as Qt's accessibility asks it: the
// same as the Qt popup's (a notification named with the text as shown, its Text
// interface, a link per anchor), in Windows-1252 and in UTF-8; its links can be
// pressed, which raises OnAnchorClick, but not focused, as the window never
// takes the focus; the anchor its owner frames is the focused object.
#include <gtest/gtest.h>

#include <QAccessible>
#include <string>
#include <vector>

#include "HTMLPopupWindow.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

// One popup text with what the tree must say about it. The text holds raw bytes in the encoding
// that utf8 selects, shown is the same text without its markup, and links lists the anchors' texts
// in order. The anchors' targets must be "link1", "link2" and so on, since the press test derives
// them from the index.
struct ClassicCase {
    const char* name;
    bool utf8;
    std::string text;
    QString shown;
    std::vector<QString> links;
};

class ClassicTreeTest : public ::testing::TestWithParam<ClassicCase> {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        form = std::make_unique<TestForm>();
        window = new THTMLPopupWindow(form.get());
        window->SetUtf8Text(GetParam().utf8);
        window->SetText(GetParam().text);
        window->setGeometry(300, 200, 220, 90);
        window->SetVisible(true);
        // Qt keeps the interface in its own cache and deletes it along with the window, so the
        // fixture only borrows the pointer.
        tree = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<TestForm> form;
    THTMLPopupWindow* window = nullptr;  // owned by the form
    QAccessibleInterface* tree = nullptr;
};

TEST_P(ClassicTreeTest, IsANotificationWithItsTextAndLinksThatCanBePressed) {
    const ClassicCase& c = GetParam();
    EXPECT_EQ(tree->role(), QAccessible::Notification);
    EXPECT_EQ(tree->text(QAccessible::Name), c.shown);
    QAccessibleTextInterface* text = tree->textInterface();
    ASSERT_NE(text, nullptr);
    // Fatal on a mismatch, because the loop below takes its offsets from this text.
    ASSERT_EQ(text->text(0, text->characterCount()), c.shown);
    for (int i = 0; i < text->characterCount(); ++i) {
        // A round trip: the centre of a character's rectangle must lead back to the same offset,
        // which also shows that no two characters claim the same spot.
        const QRect rect = text->characterRect(i);
        EXPECT_TRUE(window->geometry().contains(rect)) << i;
        EXPECT_EQ(text->offsetAtPoint(rect.center()), i) << i;
    }

    std::vector<std::pair<TComponent*, std::string>> clicks;
    window->SetOnAnchorClick([&](TComponent* sender, const std::string& target) {
        clicks.emplace_back(sender, target);
    });
    // Fatal, as the loop indexes c.links by child number.
    ASSERT_EQ(tree->childCount(), static_cast<int>(c.links.size()));
    for (int i = 0; i < tree->childCount(); ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* link = tree->child(i);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), c.links[static_cast<size_t>(i)]);
        EXPECT_EQ(link->textInterface()->text(0, 100), c.links[static_cast<size_t>(i)]);
        EXPECT_TRUE(window->geometry().contains(link->rect()));
        EXPECT_FALSE(link->state().focusable) << "the window never takes the focus";
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Exactly one more click per press. Being fatal, it also keeps back() from being called on
        // an empty vector when a press raises nothing.
        ASSERT_EQ(clicks.size(), static_cast<size_t>(i) + 1);
        EXPECT_EQ(clicks.back().first, window);
        EXPECT_EQ(clicks.back().second, "link" + std::to_string(i + 1));
    }
}

TEST_P(ClassicTreeTest, TheAnchorItsOwnerFramesIsTheFocusedObject) {
    // Anchors count from 0, so 1 frames the second link and -1 frames none. The window itself must
    // not report the focus while one of its links does.
    window->SetFocusAnchor(1);
    EXPECT_FALSE(tree->state().focused);
    EXPECT_FALSE(tree->child(0)->state().focused);
    EXPECT_TRUE(tree->child(1)->state().focused);
    EXPECT_EQ(tree->focusChild(), tree->child(1));
    window->SetFocusAnchor(-1);
    EXPECT_EQ(tree->focusChild(), nullptr);
}

// The first case writes é as the single byte E9 and the second writes the euro sign as three
// bytes, yet offsets count characters: "5 € pay, later" has 14. The last argument turns each
// case's name into the suffix of its test's name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ClassicTreeTest,
    ::testing::Values(
        ClassicCase{"Windows1252",
                    false,
                    "Caf\xE9 pr\xEAt. <a href=\"link1\">Voir le menu</a> ou "
                    "<a href=\"link2\">la carte</a>.",
                    QString::fromUtf8("Caf\xC3\xA9 pr\xC3\xAAt. Voir le menu ou la carte."),
                    {"Voir le menu", "la carte"}},
        ClassicCase{"Utf8",
                    true,
                    "5 \xE2\x82\xAC <a href=\"link1\">pay</a>, <a href=\"link2\">later</a>",
                    QString::fromUtf8("5 \xE2\x82\xAC pay, later"),
                    {"pay", "later"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace htmlpopup
