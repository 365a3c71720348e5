#include "AnchorOutline.h"

#include "ForwardingCanvas.h"

namespace htmlpopup {

namespace {

struct DrawnRun {
    std::string Text;
    TRect Rect;
};

// Passes every call on to `inner` and notes the runs, the focus frames and the
// bitmaps drawn.
class NotingCanvas : public ForwardingCanvas {
public:
    explicit NotingCanvas(Canvas& inner) : ForwardingCanvas(inner) {}

    std::vector<DrawnRun> Runs;
    std::vector<TRect> FocusFrames;
    std::vector<TRect> Bitmaps;

    void DrawRun(const std::string& text, const TRect& rect, unsigned flags) override {
        Runs.push_back({text, rect});
        ForwardingCanvas::DrawRun(text, rect, flags);
    }
    void DrawFocusRect(const TRect& rect) override {
        FocusFrames.push_back(rect);
        ForwardingCanvas::DrawFocusRect(rect);
    }
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent) override {
        Bitmaps.push_back(rect);
        ForwardingCanvas::DrawBitmap(rect, bitmap, transparent);
    }
    // Everything counts as shown: a picture is noted wherever it lies.
    TRect ClipBox() const override { return Canvas::ClipBox(); }
};

// A frame reaches one pixel past the anchor's runs on its line on the right (and
// on the left where the anchor starts): a run of the anchor starts inside it, the
// run after the anchor where it ends.
bool InsideFrame(const TRect& run, const TRect& frame) {
    return frame.Left <= run.Left && run.Left < frame.Right - 1 && run.Top < frame.Bottom &&
           frame.Top < run.Bottom;
}

bool InsideAnyFrame(const TRect& run, const std::vector<TRect>& frames) {
    for (const TRect& frame : frames)
        if (InsideFrame(run, frame)) return true;
    return false;
}

// The target of an anchor that holds images only: the renderer tells it for a
// point on one of its images.
std::string TargetOfImages(Canvas& canvas, const std::string& text, RenderMarkupParams params,
                           const std::vector<TRect>& images, const std::vector<TRect>& frames) {
    params.HitTestOnly = true;
    for (const TRect& image : images) {
        for (const TRect& frame : frames) {
            if (image.Left < frame.Left || image.Right > frame.Right || !InsideFrame(image, frame))
                continue;
            params.X = image.Left + image.Width() / 2;
            params.Y = image.Top + image.Height() / 2;
            RenderMarkupOutputs outputs;
            if (RenderMarkup(canvas, text, params, outputs)) return outputs.AnchorAtPoint;
        }
    }
    return std::string();
}

void AppendRun(std::string& text, const DrawnRun& run, const DrawnRun* previous) {
    const bool newLine = previous && previous->Rect.Top != run.Rect.Top;
    if (newLine && !text.empty() && text.back() != ' ' && !run.Text.empty() &&
        run.Text.front() != ' ')
        text += ' ';
    text += run.Text;
}

}  // namespace

AnchorOutline OutlineAnchor(Canvas& canvas, const std::string& text, RenderMarkupParams params,
                            int index) {
    AnchorOutline outline;
    if (index < 0) return outline;
    params.FocusAnchor = index;
    params.HitTestOnly = false;
    params.MeasureOnly = false;
    // A shadow is then drawn where its text is, and the two read as one.
    params.ShadowOffset = 0;
    NotingCanvas noting(canvas);
    RenderMarkupOutputs outputs;
    RenderMarkup(noting, text, params, outputs);

    outline.Target = outputs.FocusAnchorTarget;
    outline.Pieces = noting.FocusFrames;
    const DrawnRun* previous = nullptr;
    for (const DrawnRun& run : noting.Runs) {
        if (previous && previous->Text == run.Text && previous->Rect == run.Rect) continue;
        if (!InsideAnyFrame(run.Rect, outline.Pieces)) continue;
        AppendRun(outline.Text, run, previous);
        previous = &run;
    }
    if (outline.Target.empty())
        outline.Target = TargetOfImages(canvas, text, params, noting.Bitmaps, outline.Pieces);
    return outline;
}

}  // namespace htmlpopup
