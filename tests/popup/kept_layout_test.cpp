// The popup lays its text out once for each width and font and reads every
// answer from there: the size hint, showing, painting, the mouse, the keyboard
// and what a screen reader asks. Counted by the layouts the renderer makes.
#include <QAccessible>
#include <QSignalSpy>

#include "PopupClassTestSupport.h"
#include "RenderMarkup.h"

namespace htmlpopup {
namespace {

using PopupKeptLayoutTest = PopupClassTest;

const QString kToast =
    "Moved 3 files to the folder you chose. <a href=\"undo\">Undo</a> or "
    "<a href=\"open\">open the folder</a>.";

// Layouts made while `step` runs.
template <typename Step>
std::uint64_t LayoutsOf(const Step& step) {
    const std::uint64_t before = RenderMarkupCalls();
    step();
    return RenderMarkupCalls() - before;
}

TEST_F(PopupKeptLayoutTest, OneLayoutForEachWidthAnswersEveryQuestion) {
    for (int maximumWidth : {400, 150}) {
        SCOPED_TRACE(maximumWidth);
        Popup popup;
        popup.setMaximumWidth(maximumWidth);
        // The size hint tries the text at the widest width and then at the
        // narrowest that keeps its lines: one layout each.
        QSize hint;
        const std::uint64_t shown = LayoutsOf([&] {
            popup.setText(kToast);
            hint = popup.sizeHint();
            popup.showToast();
            Grab(popup);
        });
        const int chrome = hint.width() - WindowOf(popup).TextRect().Width();
        const std::uint64_t widths = hint.width() - chrome == maximumWidth - chrome ? 1 : 2;
        EXPECT_EQ(shown, widths);

        EXPECT_EQ(LayoutsOf([&] { popup.sizeHint(); }), 0u) << "the size hint again";
        EXPECT_EQ(LayoutsOf([&] {
                      popup.hide();
                      popup.showToast();
                      Grab(popup);
                  }),
                  0u)
            << "shown again";

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&WindowOf(popup));
        EXPECT_EQ(LayoutsOf([&] {
                      window->text(QAccessible::Name);
                      for (int i = 0; i < window->childCount(); ++i) {
                          QAccessibleInterface* link = window->child(i);
                          link->text(QAccessible::Name);
                          const QRect rect = link->rect();
                          window->childAt(rect.center().x(), rect.center().y());
                          link->state();
                      }
                  }),
                  0u)
            << "the screen reader's questions";

        QSignalSpy activated(&popup, &Popup::linkActivated);
        EXPECT_EQ(LayoutsOf([&] {
                      popup.focusLinks();
                      SendKey(popup, Qt::Key_Tab);
                      Grab(popup);
                      SendKey(popup, Qt::Key_Return);
                  }),
                  0u)
            << "the keyboard";
        ASSERT_EQ(activated.size(), 1);
        EXPECT_EQ(activated.at(0).at(0).toString(), "open");

        // Another font is another layout, once.
        QFont font = popup.font();
        font.setPointSizeF(font.pointSizeF() + 2);
        const std::uint64_t refitted = LayoutsOf([&] {
            popup.setFont(font);
            popup.sizeHint();
            Grab(popup);
        });
        EXPECT_GE(refitted, 1u);
        EXPECT_LE(refitted, 2u);
    }
}

}  // namespace
}  // namespace htmlpopup
