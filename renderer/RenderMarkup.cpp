#include "RenderMarkup.h"

#include <atomic>

#include "CanvasState.h"
#include "ClampedMath.h"
#include "MarkupText.h"
#include "RenderContext.h"
#include "RenderMarkupCore.h"
#include "TextPreparation.h"
#include "TurnedFont.h"

namespace htmlpopup {

namespace {

constexpr unsigned kRunFlags =
    TextFlag::Bottom | TextFlag::SingleLine | TextFlag::ExpandTabs | TextFlag::ExternalLeading;

// Puts the canvas brush and font back as they were on entry, also when a picture
// that fails to decode ends the rendering with an exception.
class CanvasRestorer {
public:
    explicit CanvasRestorer(RenderContext& context) : context_(context) {}
    ~CanvasRestorer() {
        Canvas& canvas = context_.Target;
        canvas.SetBrushColor(context_.EntryBrushColor);
        if (context_.EntryBrushClear) canvas.SetBrushClear();
        RestoreDeviceFont(canvas, context_.TurnedFontInUse);
        canvas.SetFont(context_.BaseFont);
        canvas.SetEncoding(context_.EntryEncoding);
    }
    CanvasRestorer(const CanvasRestorer&) = delete;
    CanvasRestorer& operator=(const CanvasRestorer&) = delete;

private:
    RenderContext& context_;
};

void StartRendering(RenderContext& context) {
    Canvas& canvas = context.Target;
    context.BaseFont = canvas.Font();
    context.MeasuringFont = context.BaseFont;
    context.PositionedFont = context.BaseFont;
    context.EntryBrushColor = canvas.BrushColor();
    context.EntryBrushClear = canvas.BrushClear();
    context.SavedHighlightText = context.BaseFont.Color;
    context.EntryEncoding = canvas.Encoding();
    canvas.SetBrushColor(clNone);
    canvas.SetEncoding(context.Params.Encoding);

    RenderMarkupOutputs& outputs = context.Outputs;
    outputs.MaxLineWidth = 0;
    outputs.TotalHeight = 0;
    outputs.AnchorCount = 0;
    outputs.PlainText.clear();
    outputs.FocusAnchorTarget.clear();
    outputs.AnchorIndexAtPoint = -1;
    // The background mode of the platform canvas is transparent here: a run's
    // background is filled only while the brush is solid.
    context.TextFlags = kRunFlags | (context.Params.WordWrap ? 0u : TextFlag::EndEllipsis);
}

std::string PrepareText(const std::string& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return PrepareUtf8BetweenTags(text);
    std::string prepared = ReplaceCharacterReferences(text, encoding);
    prepared = UnwrapHashTag(prepared);
    return FlattenLineBreaks(prepared, true);
}

// The line's height: its text height and the room for sub- and superscripts.
int LineExtent(const RenderContext& context) {
    return ClampToInt(static_cast<long long>(context.LineHeight) + context.SubscriptExtra +
                      context.SuperscriptExtra);
}

// The line's place: moved right for the alignment (never left of the running
// rectangle) and by the paragraph's indent, as high as its measured height.
TRect AlignedLineRect(const RenderContext& context, const TRect& running) {
    TRect line = running;
    const long long room = static_cast<long long>(running.Right) - running.Left - context.LineWidth;
    if (context.Alignment == 1) {
        if (room > 0) line.Left = ClampSub(running.Right, context.LineWidth);
    } else if (context.Alignment == 2) {
        if (room > 0) line.Left = ClampToInt(running.Left + room / 2);
    }
    line.Left = ClampAdd(line.Left, context.LineOffset);
    line.Bottom = ClampAdd(line.Top, LineExtent(context));
    return line;
}

// What both passes of a line start from.
struct LineStart {
    bool InsideAnchor;
    std::string AnchorTarget;
    bool Shadow;
    bool Hidden;
    int ImageCounter;
};

std::string MeasureLine(RenderContext& context, MarkupText& markup, const TRect& running,
                        LineStart& start) {
    Canvas& canvas = context.Target;
    ApplyFont(canvas, context.MeasuringFont);
    start = LineStart{context.InsideAnchor, context.AnchorTarget, context.Shadow, context.Hidden,
                      context.ImageCounter};
    context.Subscript = false;
    context.Superscript = false;
    context.SubscriptExtra = 0;
    context.SuperscriptExtra = 0;
    context.TextOffset = 0;
    context.LineHeight = canvas.TextHeight("gh");
    RenderMarkupCore(context, markup, running, true);
    context.InsideAnchor = start.InsideAnchor;
    context.AnchorTarget = start.AnchorTarget;
    context.MeasuringFont = canvas.Font();
    // The positioned pass starts a new LineText: the measured one can be handed over.
    return std::move(context.LineText);
}

// The hit rule: anchor text counts when the point lies strictly inside the text
// band of the line; an image inside an anchor counts wherever the image test put it.
void ApplyHitRule(RenderContext& context, const TRect& line) {
    const int bandBottom = ClampSub(line.Bottom, context.TextOffset);
    const int bandTop = ClampSub(bandBottom, context.Target.TextHeight("gh"));
    const int y = context.Params.Y;
    if (context.Trace != nullptr) context.Trace->HitRuleApplied(bandTop, bandBottom);
    if ((context.OnAnchorText && bandTop < y && y < bandBottom) || context.OnAnchorImage)
        context.Result = true;
}

void PositionLine(RenderContext& context, std::string lineText, const TRect& line,
                  const LineStart& start, int& anchorCount, int& listDepth) {
    Canvas& canvas = context.Target;
    ApplyFont(canvas, context.PositionedFont);
    context.Outputs.AnchorCount = anchorCount;
    context.ListDepth = listDepth;
    context.ImageCounter = start.ImageCounter;
    context.Shadow = start.Shadow;
    context.Hidden = start.Hidden;
    context.Subscript = false;
    context.Superscript = false;
    MarkupText markup(std::move(lineText));
    RenderMarkupCore(context, markup, line, context.Params.HitTestOnly);
    anchorCount = context.Outputs.AnchorCount;
    listDepth = context.ListDepth;
    // A drawing pass does no hit testing: only hit tests give a true result.
    if (context.Params.HitTestOnly) ApplyHitRule(context, line);
    context.PositionedFont = canvas.Font();
}

void LayOutLines(RenderContext& context, MarkupText& markup) {
    TRect running = context.Params.Rect;
    running.Left = ClampAdd(running.Left, 1);
    // Counted in 64 bits: a line that starts near the bottom end of int still
    // ends the layout when it reaches past the rectangle.
    long long top = running.Top;
    int anchorCount = 0;  // as the previous positioned pass left them
    int listDepth = 0;
    while (!markup.Empty()) {
        const size_t before = markup.Size();
        running.Top = ClampToInt(top);
        LineStart start;
        std::string lineText = MeasureLine(context, markup, running, start);
        const bool brokenByMarkup = context.BrokenByMarkup;
        const int room = ClampAdd(context.LineWidth, context.TrailingSpaceWidth);
        const TRect line = AlignedLineRect(context, running);
        if (!context.Params.MeasureOnly) {
            PositionLine(context, std::move(lineText), line, start, anchorCount, listDepth);
            if (context.Trace != nullptr && !context.Params.HitTestOnly)
                context.Trace->LineDrawn(line, brokenByMarkup, room);
        }
        const int height = LineExtent(context);
        top += height;
        context.Outputs.TotalHeight = ClampAdd(context.Outputs.TotalHeight, height);
        if (top > running.Bottom && !context.Params.MeasureOnly) markup.Clear();
        // A pass always takes something; should one ever take nothing, stop rather
        // than lay out the same line for ever.
        if (markup.Size() == before) markup.Clear();
    }
}

std::atomic<std::uint64_t> renderMarkupCalls{0};

bool RenderText(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
                RenderMarkupOutputs& outputs, LayoutTrace* trace) {
    renderMarkupCalls.fetch_add(1, std::memory_order_relaxed);
    RenderContext context(canvas, params, outputs);
    context.Trace = trace;
    StartRendering(context);
    CanvasRestorer restorer(context);
    MarkupText markup(PrepareText(text, params.Encoding));
    LayOutLines(context, markup);
    if (outputs.TotalHeight == 0) outputs.TotalHeight = canvas.TextHeight("gh");
    return context.Result;
}

}  // namespace

bool RenderMarkup(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
                  RenderMarkupOutputs& outputs) {
    return RenderText(canvas, text, params, outputs, nullptr);
}

bool RenderMarkup(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
                  RenderMarkupOutputs& outputs, LayoutTrace& trace) {
    return RenderText(canvas, text, params, outputs, &trace);
}

std::uint64_t RenderMarkupCalls() {
    return renderMarkupCalls.load(std::memory_order_relaxed);
}

}  // namespace htmlpopup
