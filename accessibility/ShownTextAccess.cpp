/*
 * Builds the text interface on two things the derived class supplies: ReadPart, which lends a
 * ShownTextPart for the length of a callback, and TextWidget, which converts between widget and
 * screen coordinates. Results are copied out of the callback into locals preset to an empty or -1
 * answer, which therefore stands when the callback does not run. Line boundaries are handled here
 * through LineAround; the other boundary types go to Qt's base class, which works from text and
 * characterCount.
 */
#include "ShownTextAccess.h"

#include <QWidget>

#include "ShownTextPart.h"

namespace htmlpopup {

void ShownTextAccess::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

QString ShownTextAccess::text(int startOffset, int endOffset) const {
    QString text;
    ReadPart([&](const ShownTextPart& part) { text = part.Text(); });
    // Offsets past the end need no check, since mid cuts them to the text: with ten units, 8 to 20
    // gives the last two.
    if (startOffset < 0 || endOffset < startOffset) return QString();
    return text.mid(startOffset, endOffset - startOffset);
}

int ShownTextAccess::characterCount() const {
    int count = 0;
    ReadPart([&](const ShownTextPart& part) { count = static_cast<int>(part.Text().size()); });
    return count;
}

QString ShownTextAccess::LineAround(int offset, int* start, int* end) const {
    QString line;
    *start = *end = -1;
    ReadPart([&](const ShownTextPart& part) {
        part.LineAround(offset, start, end);
        // A negative start means the offset lies outside the text, so the line stays empty.
        if (*start >= 0) line = part.Text().mid(*start, *end - *start);
    });
    return line;
}

QString ShownTextAccess::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const {
    if (boundaryType == QAccessible::LineBoundary)
        return LineAround(offset, startOffset, endOffset);
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

QString ShownTextAccess::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    int start = -1;
    int end = -1;
    LineAround(offset, &start, &end);
    // Covers both no line at all (-1) and the first line (0), which has none before it.
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return LineAround(start - 1, startOffset, endOffset);
}

QString ShownTextAccess::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    int start = -1;
    int end = -1;
    LineAround(offset, &start, &end);
    // The last line must stop here: LineAround accepts the end of the text as an offset and would
    // return that same line again.
    if (start < 0 || end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return LineAround(end, startOffset, endOffset);
}

QRect ShownTextAccess::characterRect(int offset) const {
    QRect rect;
    ReadPart([&](const ShownTextPart& part) { rect = part.CharacterRect(offset); });
    const QWidget* widget = TextWidget();
    if (rect.isNull() || widget == nullptr) return QRect();
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

int ShownTextAccess::offsetAtPoint(const QPoint& point) const {
    const QWidget* widget = TextWidget();
    int offset = -1;
    if (widget != nullptr)
        ReadPart([&](const ShownTextPart& part) {
            offset = part.IndexAt(widget->mapFromGlobal(point));
        });
    return offset;
}

QString ShownTextAccess::attributes(int offset, int* startOffset, int* endOffset) const {
    // No attributes: one range over the whole text says so.
    const int count = characterCount();
    // The offset just after the last character is accepted too, so an empty text answers offset 0
    // with the range 0 to 0.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
    } else {
        *startOffset = 0;
        *endOffset = count;
    }
    return QString();
}

}  // namespace htmlpopup
