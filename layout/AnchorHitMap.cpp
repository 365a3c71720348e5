/*
 * Turns the anchor tests of one RenderMarkup run into a list that can be replayed for other
 * points. Record passes a Recorder to the renderer as its trace; each callback appends one Test,
 * while the renderer fills the outputs kept beside the list. HitTest leaves the map unchanged and
 * carries a few flags and a rectangle from one Test to the next, so the order of the list matters
 * as much as its values.
 */
#include "AnchorHitMap.h"

#include <climits>

namespace htmlpopup {

class AnchorHitMap::Recorder : public LayoutTrace {
public:
    explicit Recorder(AnchorHitMap& map) : map_(map) {}

    // A default Test already has PassStarted as its step, so the marker needs no other field.
    void PassStarted() override { map_.tests_.push_back(Test{}); }
    void RunTested(const TRect& lineRect, int start, int width,
                   const std::string& target) override {
        Test test;
        test.What = Step::RunTested;
        test.Line = lineRect;
        test.Start = start;
        test.Width = width;
        test.Target = TargetIndex(target);
        map_.tests_.push_back(test);
    }
    void ImageTested(const TRect& lineRect, int start, TSize size, const std::string& target,
                     bool hasAlt) override {
        Test test;
        test.What = Step::ImageTested;
        test.Line = lineRect;
        test.Start = start;
        test.Width = size.Width;
        test.Height = size.Height;
        test.Target = TargetIndex(target);
        test.HasAlt = hasAlt;
        map_.tests_.push_back(test);
    }
    void AnchorOpened(int left, int top) override {
        Test test;
        test.What = Step::AnchorOpened;
        test.Line = TRect{left, top, 0, 0};
        map_.tests_.push_back(test);
    }
    void AnchorClosed(const TRect& lineRect, int right, int textBottom, int number) override {
        Test test;
        test.What = Step::AnchorClosed;
        test.Line = TRect{lineRect.Left, lineRect.Top, right, 0};
        test.Start = number;
        test.Width = textBottom;
        map_.tests_.push_back(test);
    }
    void HitRuleApplied(int bandTop, int bandBottom) override {
        Test test;
        test.What = Step::HitRule;
        test.Line = TRect{0, bandTop, 0, bandBottom};
        map_.tests_.push_back(test);
    }

private:
    int TargetIndex(const std::string& target) {
        std::vector<std::string>& targets = map_.targets_;
        // Only the last entry is compared, so neighbouring tests of one anchor share a string,
        // while targets A, A, B, A give the indices 0, 0, 1, 2. Entries are only appended, which
        // keeps earlier indices valid.
        if (targets.empty() || targets.back() != target) targets.push_back(target);
        return static_cast<int>(targets.size() - 1);
    }

    AnchorHitMap& map_;
};

AnchorHitMap AnchorHitMap::Record(Canvas& canvas, const std::string& text,
                                  const RenderMarkupParams& params) {
    AnchorHitMap map;
    Recorder recorder(map);
    // A point above every line finds nothing, so the layout is the one that no
    // point changes, and every test is still made and told.
    RenderMarkupParams untouched = params;
    untouched.X = 0;
    untouched.Y = INT_MIN;
    RenderMarkup(canvas, text, untouched, map.outputs_, recorder);
    return map;
}

std::optional<bool> AnchorHitMap::HitTest(int x, int y, RenderMarkupOutputs& outputs) const {
    outputs.PlainText = outputs_.PlainText;
    outputs.FocusAnchorTarget = outputs_.FocusAnchorTarget;
    outputs.MaxLineWidth = outputs_.MaxLineWidth;
    outputs.TotalHeight = outputs_.TotalHeight;
    outputs.AnchorCount = outputs_.AnchorCount;
    // Only the index is reset here: AnchorAtPoint and AnchorRectAtPoint keep the caller's values
    // when no test matches.
    outputs.AnchorIndexAtPoint = -1;

    bool result = false;
    bool onText = false;
    bool onImage = false;
    bool pointInAnchor = false;
    TRect extent;
    for (const Test& test : tests_) {
        // In 64 bits, as the layout compares: the point and the line may lie at
        // opposite ends of int.
        const long long across = static_cast<long long>(x) - test.Line.Left;
        switch (test.What) {
            case Step::PassStarted:
                // pointInAnchor, extent and result are not cleared, so they carry over into the
                // next pass.
                onText = false;
                onImage = false;
                break;
            case Step::RunTested:
                // Both ends count: with Start 10 and Width 20, across matches from 10 to 30. An
                // image with the same numbers matches only from 11 to 29.
                if (across < test.Start || across > static_cast<long long>(test.Start) + test.Width)
                    break;
                onText = true;
                // There is no lower bound, so a run above the point matches too, and a later
                // matching run replaces its target.
                if (y > test.Line.Top) {
                    outputs.AnchorAtPoint = targets_[test.Target];
                    pointInAnchor = true;
                }
                break;
            case Step::ImageTested: {
                const long long top = test.Line.Top;
                if (test.Start < across &&
                    across < static_cast<long long>(test.Start) + test.Width && top < y &&
                    y < top + test.Height) {
                    // By now outputs may be partly overwritten, so the caller can't use them after
                    // an empty result.
                    if (test.HasAlt) return std::nullopt;
                    onImage = true;
                    outputs.AnchorAtPoint = targets_[test.Target];
                }
                break;
            }
            case Step::AnchorOpened:
                extent.Left = test.Line.Left;
                extent.Top = test.Line.Top;
                break;
            case Step::AnchorClosed:
                if (!pointInAnchor) break;
                extent.Bottom = test.Width;
                extent.Right = test.Line.Right;
                // An anchor that ends on another line than it began gets only its last line's
                // part: opened at top 0 and closed at top 16, the rectangle starts at that line's
                // Left and 16.
                if (extent.Top != test.Line.Top) {
                    extent.Left = test.Line.Left;
                    extent.Top = test.Line.Top;
                }
                outputs.AnchorRectAtPoint = extent;
                outputs.AnchorIndexAtPoint = test.Start;
                // Cleared so that the next anchor to close doesn't claim this match.
                pointInAnchor = false;
                break;
            case Step::HitRule:
                // The band excludes both edges: from 0 to 16, y must be 1 to 15. An image hit has
                // passed its own height test and skips the band.
                if ((onText && test.Line.Top < y && y < test.Line.Bottom) || onImage) result = true;
                break;
        }
    }
    return result;
}

}  // namespace htmlpopup
