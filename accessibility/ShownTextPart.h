// What a screen reader reads of a laid-out text: its shown text (or the part one
// link shows) as Unicode, where its drawn lines start, and where each of its
// characters is drawn, in the coordinates of the window the text is laid out
// in. Indexes count UTF-16 units, as Qt's strings and its accessibility bridge
// do; both units of a character outside the Basic Multilingual Plane lie where
// that character is drawn. Made from the kept layout for one question, it lays
// nothing out: the characters are measured when first asked for (LaidOutText).
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace htmlpopup {

class LaidOutText;

class ShownTextPart {
public:
    // The whole shown text.
    static ShownTextPart Whole(LaidOutText& laidOut);
    // What the runs of anchor `anchor` (from 0) show, from its first run to the
    // end of its last; empty when it shows no text.
    static ShownTextPart OfAnchor(LaidOutText& laidOut, int anchor);

    const QString& Text() const { return text_; }
    // Where the character at `index` is drawn; an empty rectangle for an index
    // outside the text.
    QRect CharacterRect(int index) const;
    // The index of the character drawn at `point`; -1 when none is.
    int IndexAt(const QPoint& point) const;
    // The drawn line that holds the character at `index` (the last line for the
    // end of the text), from `start` up to `end`; both -1 for an index outside.
    void LineAround(int index, int* start, int* end) const;

private:
    ShownTextPart(LaidOutText& laidOut, size_t from, size_t to);

    LaidOutText* laidOut_;
    QString text_;
    std::vector<size_t> bytes_;  // the byte of the shown text each unit is of, and the end's
    std::vector<int> lineStarts_;
};

}  // namespace htmlpopup
