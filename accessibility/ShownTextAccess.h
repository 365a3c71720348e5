// The Text interface of an object that shows a laid-out text or a part of it (a
// popup window, one of its links): its text read by character, word, sentence
// and line, where each character lies on the screen and which one is at a point.
// Words and sentences are found as Qt finds them (QTextBoundaryFinder, through
// QAccessibleTextInterface); lines are the lines as drawn, a wrapped line ending
// after the space it wraps at. The text cannot be selected or edited, and its
// caret stays at the start.
#pragma once

#include <QAccessibleTextInterface>
#include <functional>

class QWidget;

namespace htmlpopup {

class ShownTextPart;

class ShownTextAccess : public QAccessibleTextInterface {
public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    // Runs `read` on the part of the text the object shows now; not when there is
    // none (its window has gone, its text cannot be laid out).
    virtual void ReadPart(const std::function<void(const ShownTextPart&)>& read) const = 0;
    // The widget the text is laid out in, whose coordinates the part's are; none
    // once it has gone.
    virtual QWidget* TextWidget() const = 0;

private:
    // The drawn line that holds `offset`, from `start` to `end` (-1, -1: none).
    QString LineAround(int offset, int* start, int* end) const;
};

}  // namespace htmlpopup
