// What a layout tells an observer as it goes. Two kinds of listeners use it:
// - the anchor tests of every pass, with the values each test compares the point
//   with, in the order the layout makes them (see AnchorTags), so that the tests
//   can be answered again for any point without laying the text out again
//   (AnchorHitMap);
// - what a drawing pass draws and where: each run and image with the anchor it
//   belongs to, each anchor's frame on each line (the frame the keyboard's focus
//   draws around it), and each line with how it ended, so that a kept layout can
//   tell its anchors, its text as shown and where everything lies.
// Every call does nothing unless a listener overrides it.
#pragma once

#include <string>

#include "Types.h"

namespace htmlpopup {

class LayoutTrace {
public:
    virtual ~LayoutTrace() = default;

    // --- Anchor tests, every pass ---------------------------------------------
    // A pass over a line starts: the point is on no anchor text or image of it yet.
    virtual void PassStarted() {}
    // A text run of an anchor, from `start` to `start + width` right of `lineLeft`.
    virtual void RunTested(const TRect& /*lineRect*/, int /*start*/, int /*width*/,
                           const std::string& /*target*/) {}
    // An image of an anchor, `size` large at `start` right of the line's left edge;
    // `hasAlt`: it shows another source while the point is on it.
    virtual void ImageTested(const TRect& /*lineRect*/, int /*start*/, TSize /*size*/,
                             const std::string& /*target*/, bool /*hasAlt*/) {}
    // An anchor starts at (left, top).
    virtual void AnchorOpened(int /*left*/, int /*top*/) {}
    // An anchor, number `number`, ends on the line `lineRect` at `right`, its text
    // bottom at `textBottom`.
    virtual void AnchorClosed(const TRect& /*lineRect*/, int /*right*/, int /*textBottom*/,
                              int /*number*/) {}
    // After a positioned pass: anchor text counts when the point lies strictly
    // between `bandTop` and `bandBottom`.
    virtual void HitRuleApplied(int /*bandTop*/, int /*bandBottom*/) {}

    // --- What drawing passes draw ---------------------------------------------
    // Anchors are counted from 0 here; -1 is outside every anchor.
    // Anchor `anchor` begins, with its target.
    virtual void AnchorStarted(int /*anchor*/, const std::string& /*target*/) {}
    // A run of text drawn with `flags` into `rect` (its measured width; a shadow
    // drawn under it is not told).
    virtual void RunDrawn(const std::string& /*text*/, unsigned /*flags*/, const TRect& /*rect*/,
                          int /*anchor*/) {}
    // An image drawn into `rect`.
    virtual void ImageDrawn(const TRect& /*rect*/, int /*anchor*/) {}
    // The frame around the part of `anchor` on one line, as the focus frame is
    // drawn when the anchor has the focus.
    virtual void AnchorFramed(int /*anchor*/, const TRect& /*frame*/) {}
    // A line was drawn: `byMarkup` when a tag ended it (a line break, a rule, a
    // paragraph's end, a list item), else it wrapped or the text ended. `room`
    // is the width it took as it was measured, a space at its end included
    // (which the widest line's width leaves out).
    virtual void LineDrawn(const TRect& /*line*/, bool /*byMarkup*/, int /*room*/) {}
};

}  // namespace htmlpopup
