// What a layout tells an observer about its anchor tests, so that the tests can be
// answered again for any point without laying the text out again (AnchorHitMap).
// Each call gives the values the test compares the point with, in the order the
// layout makes them; see AnchorTags for the tests themselves.
#pragma once

#include <string>

#include "Types.h"

namespace htmlpopup {

class HitTestTrace {
public:
    virtual ~HitTestTrace() = default;

    // A pass over a line starts: the point is on no anchor text or image of it yet.
    virtual void PassStarted() = 0;
    // A text run of an anchor, from `start` to `start + width` right of `lineLeft`.
    virtual void RunTested(const TRect& lineRect, int start, int width,
                           const std::string& target) = 0;
    // An image of an anchor, `size` large at `start` right of the line's left edge;
    // `hasAlt`: it shows another source while the point is on it.
    virtual void ImageTested(const TRect& lineRect, int start, TSize size,
                             const std::string& target, bool hasAlt) = 0;
    // An anchor starts at (left, top).
    virtual void AnchorOpened(int left, int top) = 0;
    // An anchor, number `number`, ends on the line `lineRect` at `right`, its text
    // bottom at `textBottom`.
    virtual void AnchorClosed(const TRect& lineRect, int right, int textBottom, int number) = 0;
    // After a positioned pass: anchor text counts when the point lies strictly
    // between `bandTop` and `bandBottom`.
    virtual void HitRuleApplied(int bandTop, int bandBottom) = 0;
};

}  // namespace htmlpopup
