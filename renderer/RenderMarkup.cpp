#include "RenderMarkup.h"

#include "CanvasState.h"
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
    canvas.SetBrushColor(clNone);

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

std::string PrepareText(const std::string& text) {
    std::string prepared = ReplaceCharacterReferences(text);
    prepared = UnwrapHashTag(prepared);
    return FlattenLineBreaks(prepared, true);
}

// The line's place: moved right for the alignment (never left of the running
// rectangle) and by the paragraph's indent, as high as its measured height.
TRect AlignedLineRect(const RenderContext& context, const TRect& running) {
    TRect line = running;
    if (context.Alignment == 1) {
        if (running.Right - context.LineWidth > running.Left)
            line.Left = running.Right - context.LineWidth;
    } else if (context.Alignment == 2) {
        const int room = running.Right - running.Left - context.LineWidth;
        if (room > 0) line.Left = running.Left + room / 2;
    }
    line.Left += context.LineOffset;
    line.Bottom = line.Top + context.LineHeight + context.SubscriptExtra + context.SuperscriptExtra;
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
    const int bandBottom = line.Bottom - context.TextOffset;
    const int bandTop = bandBottom - context.Target.TextHeight("gh");
    const int y = context.Params.Y;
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
    running.Left += 1;
    int anchorCount = 0;  // as the previous positioned pass left them
    int listDepth = 0;
    while (!markup.Empty()) {
        const size_t before = markup.Size();
        LineStart start;
        std::string lineText = MeasureLine(context, markup, running, start);
        const TRect line = AlignedLineRect(context, running);
        if (!context.Params.MeasureOnly)
            PositionLine(context, std::move(lineText), line, start, anchorCount, listDepth);
        const int height = context.LineHeight + context.SubscriptExtra + context.SuperscriptExtra;
        running.Top += height;
        context.Outputs.TotalHeight += height;
        if (running.Top > running.Bottom && !context.Params.MeasureOnly) markup.Clear();
        // A pass always takes something; should one ever take nothing, stop rather
        // than lay out the same line for ever.
        if (markup.Size() == before) markup.Clear();
    }
}

}  // namespace

bool RenderMarkup(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
                  RenderMarkupOutputs& outputs) {
    RenderContext context(canvas, params, outputs);
    StartRendering(context);
    CanvasRestorer restorer(context);
    MarkupText markup(PrepareText(text));
    LayOutLines(context, markup);
    if (outputs.TotalHeight == 0) outputs.TotalHeight = canvas.TextHeight("gh");
    return context.Result;
}

}  // namespace htmlpopup
