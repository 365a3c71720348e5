// The Text interfaces of a Qt popup's window and of its links, as Qt's
// accessibility asks them (the same questions AT-SPI relays): the text as shown,
// read by character, word and line with each word once; where each character
// lies on the screen and which one is at a point; the link's text as the part of
// the window's text it shows; the focus on the framed link alone; and all of it
// from the kept layout, laying nothing out.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include "Popup.h"
#include "RenderMarkup.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

// Wraps at 200 pixels: "Moved 3 files to the folder you " and "chose. Undo or
// open the folder."
const QString kToast =
    "Moved 3 files to the folder you chose. <a href=\"undo\">Undo</a> or "
    "<a href=\"open\">open the folder</a>.";
// The text of kToast without its tags, 63 characters long. The first line takes offsets 0 to 31
// and the second 32 to 62; "Undo" starts at 39 and "open the folder" at 47.
const QString kShown = "Moved 3 files to the folder you chose. Undo or open the folder.";

// Finds the widget behind a popup by comparing window handles. A widget whose window has not been
// created has a null handle, so the tests show the popup before they ask.
QWidget* WindowOf(const Popup& popup) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == popup.windowHandle()) return top;
    return nullptr;
}

// The segments read one after another from the start, at the ends the interface
// gives.
QStringList Segments(QAccessibleTextInterface& text, QAccessible::TextBoundaryType boundary) {
    QStringList segments;
    for (int offset = 0; offset < text.characterCount();) {
        // Both ends start at -1, so an interface that leaves them unset fails the check on start
        // and then ends the loop.
        int start = -1;
        int end = -1;
        segments << text.textAtOffset(offset, boundary, &start, &end);
        // Not fatal, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_EQ(start, offset) << "each segment starts where the one before ended";
        // Without progress the loop would ask for the same segment forever.
        if (end <= offset) break;
        offset = end;
    }
    return segments;
}

// Creates the application from a constructor. The fixture's Popup is a member and so is built
// before SetUp runs; a call to EnsureWidgetApplication there would come too late.
struct WidgetApplication {
    WidgetApplication() { EnsureWidgetApplication(); }
};

class PopupTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The width makes the text wrap into the two lines that the line and rectangle tests
        // expect.
        popup.setMaximumWidth(200);
        popup.setText(kToast);
        popup.showAt(QPoint(100, 100));
        window = QAccessible::queryAccessibleInterface(WindowOf(popup));
        ASSERT_NE(window, nullptr);
        text = window->textInterface();
        ASSERT_NE(text, nullptr);
    }

    WidgetApplication application;  // before the popup
    Popup popup;
    QAccessibleInterface* window = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

TEST(PopupName, IsTheTextWithoutTheLineBreaksAroundItWhichTheTextKeeps) {
    EnsureWidgetApplication();
    Popup popup;
    popup.setText("<br>Saved.<br>Undo?<br><br>");
    popup.showAt(QPoint(100, 100));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WindowOf(popup));
    EXPECT_EQ(window->text(QAccessible::Name), "Saved.\nUndo?");
    // The end offset of 100 lies past the 15 characters of this text and must simply stop at its
    // end.
    EXPECT_EQ(window->textInterface()->text(0, 100), "\nSaved.\nUndo?\n\n");
}

TEST_F(PopupTextTest, ReadsTheShownTextWordByWordEachWordOnce) {
    EXPECT_EQ(text->characterCount(), kShown.size());
    EXPECT_EQ(text->text(0, text->characterCount()), kShown);
    // The end offset is exclusive: "3" is at 6 and the last "s" of "files" at 12.
    EXPECT_EQ(text->text(6, 13), "3 files");
    // Segments that join up to the whole text leave no gap and repeat nothing, which the same
    // check shows for the words below.
    EXPECT_EQ(Segments(*text, QAccessible::CharBoundary).join(QString()), kShown);
    const QStringList words = Segments(*text, QAccessible::WordBoundary);
    EXPECT_EQ(words.join(QString()), kShown);
    // Spaces and punctuation come as segments too. Keeping those that begin with a letter or digit
    // leaves the 13 words, and "chose" without its full stop shows that the mark is not part of
    // the word.
    QStringList spoken;
    for (const QString& word : words)
        if (word.front().isLetterOrNumber()) spoken << word;
    EXPECT_EQ(spoken, QStringList({"Moved", "3", "files", "to", "the", "folder", "you", "chose",
                                   "Undo", "or", "open", "the", "folder"}));
    EXPECT_EQ(Segments(*text, QAccessible::SentenceBoundary),
              QStringList({"Moved 3 files to the folder you chose. ", "Undo or open the folder."}));
}

TEST_F(PopupTextTest, ReadsTheLinesAsDrawnTheWrappedOneEndingAfterItsSpace) {
    const QStringList lines = Segments(*text, QAccessible::LineBoundary);
    // Fatal, since the checks below index both lines.
    ASSERT_EQ(lines,
              QStringList({"Moved 3 files to the folder you ", "chose. Undo or open the folder."}));
    int start = -1;
    int end = -1;
    // Offset 63 is one past the last character, where a caret can still stand.
    EXPECT_EQ(text->textAtOffset(kShown.size(), QAccessible::LineBoundary, &start, &end), lines[1])
        << "the end of the text is on the last line";
    // Offset 3 is on the first line, so the line after it is the second and starts at 32; offset
    // 40 is on the second, so the line before it is the first.
    EXPECT_EQ(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end), lines[1]);
    EXPECT_EQ(start, lines[0].size());
    EXPECT_EQ(text->textBeforeOffset(40, QAccessible::LineBoundary, &start, &end), lines[0]);
    EXPECT_EQ(start, 0);
    // With no line on that side, or with a negative offset, the answer is an empty string and
    // start goes back to -1, replacing the value the call before left there.
    EXPECT_EQ(text->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(start, -1);
    EXPECT_EQ(text->textAfterOffset(40, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(text->textAtOffset(-1, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(start, -1);
}

TEST_F(PopupTextTest, EachCharacterLiesInThePopupOnItsLineInTextOrderAndIsFoundThere) {
    const QRect popupRect = popup.geometry();
    // This is 32, the offset of the "c" in "chose" and the only place where the rectangles may
    // move down.
    const int secondLine = static_cast<int>(QString("Moved 3 files to the folder you ").size());
    QRect before;
    for (int i = 0; i < kShown.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect rect = text->characterRect(i);
        ASSERT_TRUE(popupRect.contains(rect)) << rect.x() << "," << rect.y();
        EXPECT_GT(rect.width(), 0);
        if (i == secondLine) {
            // QRect's bottom is the last row inside the rectangle, so a greater top means that the
            // two lines do not overlap.
            EXPECT_GT(rect.top(), before.bottom()) << "the line below";
        } else if (i > 0) {
            EXPECT_EQ(rect.top(), before.top());
            // QRect's right is the last column inside: a character at left 10 and 5 wide has right
            // 14, and the next must start at 15. Neighbours therefore leave no gap between them.
            EXPECT_EQ(rect.left(), before.right() + 1) << "right after the character before";
        }
        EXPECT_EQ(text->offsetAtPoint(rect.center()), i);
        before = rect;
    }
    EXPECT_TRUE(text->characterRect(static_cast<int>(kShown.size())).isNull()) << "past the end";
    EXPECT_EQ(text->offsetAtPoint(popupRect.topLeft()), -1) << "on the frame";
    EXPECT_EQ(text->offsetAtPoint(popupRect.bottomRight()), -1);
}

TEST_F(PopupTextTest, ALinkReadsThePartOfTheTextItShowsWhereTheWindowShowsIt) {
    ASSERT_EQ(window->childCount(), 2);
    const struct {
        int index;
        QString text;
    } links[] = {{0, "Undo"}, {1, "open the folder"}};
    for (const auto& expected : links) {
        SCOPED_TRACE(expected.index);
        QAccessibleInterface* link = window->child(expected.index);
        QAccessibleTextInterface* linkText = link->textInterface();
        ASSERT_NE(linkText, nullptr);
        EXPECT_EQ(linkText->characterCount(), expected.text.size());
        EXPECT_EQ(linkText->text(0, linkText->characterCount()), expected.text);
        // Turns offsets in the link into offsets in the window's text: 39 for "Undo" and 47 for
        // "open the folder". The "d" of "Undo" is 2 in the link and 41 in the window, and both
        // must give the same rectangle.
        const int start = static_cast<int>(kShown.indexOf(expected.text));
        for (int i = 0; i < expected.text.size(); ++i) {
            EXPECT_EQ(linkText->characterRect(i), text->characterRect(start + i)) << i;
            EXPECT_EQ(linkText->offsetAtPoint(text->characterRect(start + i).center()), i);
        }
        // Character 0 is the "M" of "Moved", which belongs to neither link.
        EXPECT_EQ(linkText->offsetAtPoint(text->characterRect(0).center()), -1)
            << "a character outside the link";
        EXPECT_TRUE(link->rect().contains(linkText->characterRect(0)));
    }
}

TEST_F(PopupTextTest, TheFramedLinkAloneIsFocused) {
    QWidget* widget = WindowOf(popup);
    popup.focusLinks();
    QElapsedTimer clock;
    clock.start();
    // The focus arrives through window system events, so they are processed in turns of up to 10
    // ms until the widget has it or 3 seconds have passed; the fatal check below then reports a
    // timeout.
    while (!widget->hasFocus() && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(widget->hasFocus());
    EXPECT_FALSE(window->state().focused) << "the window, around the framed link";
    EXPECT_TRUE(window->child(0)->state().focused);
    EXPECT_FALSE(window->child(1)->state().focused);
    EXPECT_EQ(window->focusChild(), window->child(0));
    // A hidden popup must no longer name a focused link.
    popup.hide();
    EXPECT_EQ(window->focusChild(), nullptr);
}

TEST_F(PopupTextTest, TheTextQuestionsLayNothingOut) {
    // Asked once before the counter is read, so that work done only for a first question is not
    // counted against the loop.
    text->characterCount();
    const std::uint64_t before = RenderMarkupCalls();
    for (int i = 0; i < text->characterCount(); ++i) {
        const QRect rect = text->characterRect(i);
        // The answers are dropped here, as other tests check them; only whether asking raises the
        // count of RenderMarkup calls matters.
        text->offsetAtPoint(rect.center());
        int start = 0;
        int end = 0;
        text->textAtOffset(i, QAccessible::WordBoundary, &start, &end);
        text->textAtOffset(i, QAccessible::LineBoundary, &start, &end);
    }
    // The links have Text interfaces of their own, which must answer from the kept layout as well.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleTextInterface* linkText = window->child(i)->textInterface();
        linkText->characterRect(0);
        linkText->text(0, linkText->characterCount());
    }
    EXPECT_EQ(RenderMarkupCalls(), before);
}

}  // namespace
}  // namespace htmlpopup
