/*
 * Lays a text out when a question first needs it and answers later questions from what was kept.
 * MadeDrawn records the drawing with nothing hovered or focused, while a Watcher collects the
 * anchors, shown text, characters and sizes from that same pass. Paint adds recordings for other
 * hover and focus pairs, and HitTest keeps an anchor map of its own. Each question that reads a
 * layout calls Refresh first, which drops everything once a watched source has changed, so
 * references handed out earlier last only until then.
 */
#include "LaidOutText.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "RunPieces.h"

namespace htmlpopup {

namespace {

// Encoding, turned font and clip stay at the defaults of DrawingState, so a canvas that differs
// only in those still matches a kept painting.
DrawingState StartOf(const Canvas& canvas) {
    DrawingState state;
    state.Font = canvas.Font();
    state.BrushColor = canvas.BrushColor();
    state.BrushClear = canvas.BrushClear();
    state.PenColor = canvas.PenColor();
    state.PenWidth = canvas.PenWidth();
    return state;
}

// The characters a run shows: its text by the rules of its flags ("&" prefixes).
std::string ShownRunText(const std::string& text, unsigned flags, TextEncoding encoding) {
    if (RunPieces::IsPlain(text, flags)) return text;
    // The measuring function returns 0 for every piece, since only the shown characters are wanted
    // here and no widths.
    return RunPieces(
               text, flags, 0, [](const std::string&) { return 0; }, encoding)
        .Shown();
}

bool Contains(const TRect& rect, int x, int y) {
    // The right and bottom edges are outside, so a point on the border of two touching rectangles
    // belongs to just one of them.
    return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

}  // namespace

// Watches the drawing pass: what each anchor draws, and the text line by line.
class LaidOutText::Watcher : public LayoutTrace {
public:
    explicit Watcher(TextEncoding encoding) : encoding_(encoding), characters_(encoding) {}

    // The canvas the drawing is made on, whose font each run is drawn in.
    void ReadFontsFrom(const Canvas& canvas) { canvas_ = &canvas; }

    void AnchorStarted(int anchor, const std::string& target) override {
        Of(anchor).Target = target;
    }
    void RunDrawn(const std::string& text, unsigned flags, const TRect& rect, int anchor) override {
        const std::string shown = ShownRunText(text, flags, encoding_);
        AppendShown(shown);
        // AppendShown has already put the run at the end of shown_, so its offset is the new
        // length less its own. After "ab" and a wrap, "cd" makes "ab cd" and gets offset 5 - 2 =
        // 3, past the joining space.
        if (!shown.empty())
            characters_.Add(
                {shown_.size() - shown.size(), shown.size(), rect, flags, lines_, anchor},
                canvas_->Font());
        if (anchor >= 0) AppendToAnchor(anchor, shown, rect.Top);
    }
    void ImageDrawn(const TRect& rect, int anchor) override {
        if (anchor >= 0) Of(anchor).Images.push_back(rect);
    }
    void AnchorFramed(int anchor, const TRect& frame) override {
        Of(anchor).Frames.push_back(frame);
    }
    void LineDrawn(const TRect& /*line*/, bool byMarkup, int room) override {
        widestRoom_ = std::max(widestRoom_, room);
        // A run takes the number of lines reported before it as its line, so lines count from 0.
        ++lines_;
        if (byMarkup) {
            ++newLines_;
        } else {
            wrapped_ = true;
        }
    }

    // Moves the collected data out of the watcher, so it may be called only once, after the
    // drawing has ended.
    Drawn Take(const RenderMarkupOutputs& outputs) {
        Drawn drawn;
        drawn.Size = TSize{outputs.MaxLineWidth, outputs.TotalHeight};
        drawn.AnchorCount = outputs.AnchorCount;
        drawn.WidestRoom = widestRoom_;
        // Anchors that reported nothing get empty entries, so an index below AnchorCount is valid.
        if (static_cast<int>(anchors_.size()) < outputs.AnchorCount)
            anchors_.resize(static_cast<size_t>(outputs.AnchorCount));
        for (size_t i = 0; i < anchors_.size(); ++i) {
            for (const TRect& frame : anchors_[i].Frames)
                drawn.Pieces.push_back({frame, static_cast<int>(i)});
            for (const TRect& image : anchors_[i].Images)
                drawn.Pieces.push_back({image, static_cast<int>(i)});
        }
        // AnchorAt searches by top, so the order is needed there. Being stable, the sort keeps
        // pieces with equal tops in anchor order, an anchor's frames before its images.
        std::stable_sort(drawn.Pieces.begin(), drawn.Pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.Rect.Top < b.Rect.Top; });
        // The running maximum tells how far down any piece up to an entry reaches: bottoms 20, 50,
        // 30 give 20, 50, 50. AnchorAt uses it to stop early.
        int lowest = INT_MIN;
        for (const Piece& piece : drawn.Pieces) {
            lowest = std::max(lowest, piece.Rect.Bottom);
            drawn.BottomsSoFar.push_back(lowest);
        }
        // Line breaks at the end are part of the text; a wrap there is not.
        shown_.append(static_cast<size_t>(newLines_), '\n');
        drawn.Anchors = std::move(anchors_);
        drawn.ShownText = std::move(shown_);
        drawn.Characters = std::move(characters_);
        return drawn;
    }

private:
    // Grows both vectors together, so an anchor returned here also has its entry in lastRunTops_,
    // with INT_MIN for no run yet. The reference lasts only until the next growth.
    Anchor& Of(int anchor) {
        if (static_cast<size_t>(anchor) >= anchors_.size()) {
            anchors_.resize(static_cast<size_t>(anchor) + 1);
            lastRunTops_.resize(anchors_.size(), INT_MIN);
        }
        return anchors_[static_cast<size_t>(anchor)];
    }

    // The line breaks and wraps since the last run come first: a wrap stands as
    // one space.
    void AppendShown(const std::string& shown) {
        // An empty run leaves the pending breaks and wraps for the next run that shows something.
        if (shown.empty()) return;
        // Markup breaks win over a wrap in the same gap: two breaks and a wrap before "x" add two
        // "\n" and no space.
        if (newLines_ > 0) {
            shown_.append(static_cast<size_t>(newLines_), '\n');
        } else if (wrapped_ && !shown_.empty() && shown_.back() != ' ' && shown_.back() != '\n' &&
                   shown.front() != ' ') {
            shown_ += ' ';
        }
        newLines_ = 0;
        wrapped_ = false;
        shown_ += shown;
    }

    // A run on another line than the anchor's last one is set apart by a space.
    void AppendToAnchor(int anchor, const std::string& shown, int top) {
        // Of has to come first, since it makes the lastRunTops_ entry read next.
        std::string& text = Of(anchor).Text;
        int& lastTop = lastRunTops_[static_cast<size_t>(anchor)];
        // "read" at top 10 and "more" at top 26 become "read more"; two runs at top 10 are joined
        // with nothing between.
        if (lastTop != INT_MIN && lastTop != top && !text.empty() && text.back() != ' ' &&
            !shown.empty() && shown.front() != ' ')
            text += ' ';
        text += shown;
        lastTop = top;
    }

    TextEncoding encoding_;
    std::vector<Anchor> anchors_;
    std::vector<int> lastRunTops_;
    std::string shown_;
    int newLines_ = 0;
    bool wrapped_ = false;
    int widestRoom_ = 0;
    int lines_ = 0;
    ShownCharacters characters_;
    // Borrowed, and set by ReadFontsFrom before the drawing starts, since RunDrawn reads the font
    // through it.
    const Canvas* canvas_ = nullptr;
};

// Members are initialised in the order they are declared: sources_ is built from params_ and
// watched_ from sources_, so their order in the class must stay.
LaidOutText::LaidOutText(std::string text, const RenderMarkupParams& params, const TFont& font,
                         const TRect& shownArea, MeasuringCanvas measuring)
    : text_(std::move(text)),
      params_(params),
      font_(font),
      shownArea_(shownArea),
      measuring_(std::move(measuring)),
      sources_(std::make_unique<WatchedSources>(params_)),
      watched_(sources_->Watching(params_)) {}

void LaidOutText::Refresh() {
    if (!sources_->Changed()) return;
    drawn_.reset();
    paintings_.clear();
    hits_.reset();
    // watched_ reads through the object replaced here, so the two are renewed together.
    sources_ = std::make_unique<WatchedSources>(params_);
    watched_ = sources_->Watching(params_);
}

// Starts from watched_ and not params_, so that what the pass asks of the sources is noted and
// Refresh can notice a change.
RenderMarkupParams LaidOutText::PaintParams(int hoverAnchor, int focusAnchor) const {
    RenderMarkupParams params = watched_;
    params.X = 0;
    params.Y = 0;
    params.HoverAnchor = hoverAnchor;
    params.FocusAnchor = focusAnchor;
    params.HitTestOnly = false;
    params.MeasureOnly = false;
    return params;
}

RenderMarkupParams LaidOutText::HitParams(int x, int y) const {
    RenderMarkupParams params = watched_;
    params.X = x;
    params.Y = y;
    params.HoverAnchor = -1;
    params.FocusAnchor = -1;
    params.HitTestOnly = true;
    params.MeasureOnly = false;
    params.BlinkOn = false;
    params.Hover = false;
    return params;
}

// The returned reference points into paintings_ and lasts until the next recording or Refresh.
LaidOutText::Painting& LaidOutText::Record(Canvas& canvas, int hoverKey, int focusAnchor,
                                           LayoutTrace* trace) {
    // Set before StartOf reads the canvas, so the kept start state has the font that Paint also
    // sets before it looks for a match.
    canvas.SetFont(font_);
    // Braced values are evaluated in order, so StartOf reads the canvas before the recording can
    // change its state.
    Painting painting{hoverKey,
                      focusAnchor,
                      canvas.PixelsPerInchX(),
                      canvas.PixelsPerInchY(),
                      StartOf(canvas),
                      RecordedRendering::Record(canvas, text_, PaintParams(hoverKey, focusAnchor),
                                                RenderMarkupOutputs(), trace, shownArea_)};
    sources_->Seen();
    if (paintings_.size() >= kMaxPaintings) {
        // The oldest goes, but for the plain painting, which everything else reads.
        const auto plain = [](const Painting& p) {
            return p.HoverKey == -1 && p.FocusAnchor == -1;
        };
        const auto oldest = std::find_if_not(paintings_.begin(), paintings_.end(), plain);
        // With eight kept and a plain one first, the second is erased and the new one goes to the
        // end. The front goes only when all of them are plain, recorded for different canvas
        // states.
        paintings_.erase(oldest != paintings_.end() ? oldest : paintings_.begin());
    }
    paintings_.push_back(std::move(painting));
    return paintings_.back();
}

const LaidOutText::Drawn& LaidOutText::MadeDrawn(Canvas* canvas) {
    if (drawn_) return *drawn_;
    Watcher watcher(params_.Encoding);
    // Uses locals by reference, so it has to run before measuring_ returns; drawn_ is also read
    // right after that.
    const auto record = [&](Canvas& on) {
        watcher.ReadFontsFrom(on);
        // Record also puts this painting into paintings_, where a later Paint can find it if its
        // canvas starts alike.
        const Painting& plain = Record(on, -1, -1, &watcher);
        drawn_ = watcher.Take(plain.Layout.Outputs());
    };
    if (canvas != nullptr) {
        record(*canvas);
    } else {
        measuring_(record);
    }
    return *drawn_;
}

TSize LaidOutText::Size() {
    Refresh();
    return MadeDrawn().Size;
}

int LaidOutText::WidestRoom() {
    Refresh();
    return MadeDrawn().WidestRoom;
}

int LaidOutText::AnchorCount() {
    Refresh();
    return MadeDrawn().AnchorCount;
}

const LaidOutText::Painting* LaidOutText::FindPainting(const Canvas& canvas, int hoverKey,
                                                       int focusAnchor) const {
    const DrawingState start = StartOf(canvas);
    for (const Painting& painting : paintings_) {
        if (painting.HoverKey == hoverKey && painting.FocusAnchor == focusAnchor &&
            painting.Start == start && painting.PixelsPerInchX == canvas.PixelsPerInchX() &&
            painting.PixelsPerInchY == canvas.PixelsPerInchY())
            return &painting;
    }
    return nullptr;
}

void LaidOutText::Paint(Canvas& canvas, int hoverAnchor, int focusAnchor, const TRect* area) {
    Refresh();
    // With Hover off every anchor looks alike: no anchor is singled out.
    const int hoverKey = params_.Hover ? hoverAnchor : -1;
    canvas.SetFont(font_);
    const Painting* painting = FindPainting(canvas, hoverKey, focusAnchor);
    if (painting == nullptr) {
        // The first plain painting goes through MadeDrawn on this canvas, so one layout gives both
        // the picture and the answers for Size, Anchors and the rest. Record has just put it last
        // in the list.
        if (hoverKey == -1 && focusAnchor == -1 && !drawn_) {
            MadeDrawn(&canvas);
            painting = &paintings_.back();
        } else {
            painting = &Record(canvas, hoverKey, focusAnchor, nullptr);
        }
    }
    painting->Layout.Draw(canvas, area);
}

bool LaidOutText::HitTest(int x, int y, RenderMarkupOutputs& outputs) {
    Refresh();
    if (!hits_) {
        measuring_([&](Canvas& canvas) {
            canvas.SetFont(font_);
            // Recorded at point (0, 0), but asked for any point afterwards.
            hits_ = AnchorHitMap::Record(canvas, text_, HitParams(0, 0));
        });
        sources_->Seen();
    }
    // This tests whether the map has an answer, not what it is: a kept false is returned as final.
    if (std::optional<bool> onAnchor = hits_->HitTest(x, y, outputs)) return *onAnchor;
    // The point is on an image that shows another source there: that layout is
    // the point's own.
    bool result = false;
    // Holds for this one point only, so it is not kept.
    measuring_([&](Canvas& canvas) {
        canvas.SetFont(font_);
        result = RenderMarkup(canvas, text_, HitParams(x, y), outputs);
    });
    sources_->Seen();
    return result;
}

const std::vector<LaidOutText::Anchor>& LaidOutText::Anchors() {
    Refresh();
    return MadeDrawn().Anchors;
}

int LaidOutText::AnchorAt(int x, int y) {
    Refresh();
    const Drawn& drawn = MadeDrawn();
    // Finds the first piece that starts below y and walks back from there. With tops 0, 20, 40 and
    // y = 25 the walk begins at the piece at 20. Going back finds a tall image that starts further
    // up, and where pieces overlap the later one in the order wins.
    const auto after = std::upper_bound(drawn.Pieces.begin(), drawn.Pieces.end(), y,
                                        [](int at, const Piece& p) { return at < p.Rect.Top; });
    for (auto i = static_cast<size_t>(after - drawn.Pieces.begin()); i > 0; --i) {
        if (drawn.BottomsSoFar[i - 1] <= y) break;  // every piece above ends above y
        if (Contains(drawn.Pieces[i - 1].Rect, x, y)) return drawn.Pieces[i - 1].Anchor;
    }
    return -1;
}

int LaidOutText::NextAnchor(int current, bool forward) {
    Refresh();
    const std::vector<Anchor>& anchors = MadeDrawn().Anchors;
    const int count = static_cast<int>(anchors.size());
    // Anchors the layout met but drew neither frame nor image for are passed over.
    const auto drawn = [&](int i) {
        return !anchors[i].Frames.empty() || !anchors[i].Images.empty();
    };
    int at = current;
    // At most one full round, so -1 comes back when no anchor is drawn, and a single drawn anchor
    // can lead back to itself.
    for (int step = 0; step < count; ++step) {
        if (forward) {
            // With 3 anchors, forward from -1 or 2 gives 0, and back from -1 or 0 gives 2.
            at = at < 0 || at >= count - 1 ? 0 : at + 1;
        } else {
            at = at <= 0 || at > count ? count - 1 : at - 1;
        }
        if (drawn(at)) return at;
    }
    return -1;
}

const std::string& LaidOutText::ShownText() {
    Refresh();
    return MadeDrawn().ShownText;
}

const std::vector<ShownCharacters::Run>& LaidOutText::ShownRuns() {
    Refresh();
    return MadeDrawn().Characters.Runs();
}

std::vector<size_t> LaidOutText::ShownLineStarts() {
    Refresh();
    const Drawn& drawn = MadeDrawn();
    return drawn.Characters.LineStarts(drawn.ShownText);
}

TRect LaidOutText::CharacterBox(size_t offset) {
    Refresh();
    // Called to fill drawn_. The member is then used in place of the const reference, because
    // characters are measured on first demand while Box answers.
    MadeDrawn();
    return drawn_->Characters.Box(drawn_->ShownText, offset, measuring_);
}

size_t LaidOutText::CharacterAt(int x, int y) {
    Refresh();
    MadeDrawn();
    return drawn_->Characters.At(drawn_->ShownText, x, y, measuring_);
}

}  // namespace htmlpopup
