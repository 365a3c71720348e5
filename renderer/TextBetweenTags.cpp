#include "TextBetweenTags.h"

#include <algorithm>
#include <climits>
#include <string>

#include "AnchorTags.h"
#include "CanvasState.h"
#include "ClampedMath.h"
#include "TextPreparation.h"

namespace htmlpopup {

namespace {

void RaiseLineMetrics(RenderContext& context, const std::string& run) {
    const int height = context.Target.TextHeight(run);
    if (context.Subscript) context.SubscriptExtra = std::max(context.SubscriptExtra, height / 4);
    if (context.Superscript)
        context.SuperscriptExtra = std::max(context.SuperscriptExtra, height / 4);
    context.LineHeight = std::max(context.LineHeight, height);
}

void TakeChunk(RenderContext& context, MarkupText& markup, size_t length) {
    markup.AppendFront(context.LineText, length);
    markup.Skip(length);
}

int MeasureRun(RenderContext& context, const std::string& run) {
    context.RunRect = TRect{context.LineRect.Left, context.LineRect.Top, context.LineRect.Right,
                            context.TextBottom};
    const int width = context.Target.MeasureRun(run, context.TextFlags).Width;
    TestTextRunAnchor(context, width);
    context.LineWidth = ClampAdd(context.LineWidth, width);
    return width;
}

void DrawRun(RenderContext& context, const std::string& run) {
    Canvas& canvas = context.Target;
    TRect& rect = context.RunRect;
    long long bottom = static_cast<long long>(context.TextBottom) - context.TextOffset;
    if (context.Superscript) bottom -= context.SuperscriptExtra;
    if (context.Subscript) bottom += context.SubscriptExtra;
    rect.Bottom = ClampToInt(bottom);

    if (context.Shadow) {
        const int offset = context.Params.ShadowOffset;
        const TColor color = canvas.Font().Color;
        SetFontColor(canvas, context.Params.ShadowColor);
        canvas.DrawRun(run,
                       TRect{ClampAdd(rect.Left, offset), ClampAdd(rect.Top, offset),
                             ClampAdd(rect.Right, offset), ClampAdd(rect.Bottom, offset)},
                       context.TextFlags);
        SetFontColor(canvas, color);
    }
    canvas.DrawRun(run, rect, context.TextFlags);
    const int right = ClampAdd(rect.Left, canvas.MeasureRun(run, context.TextFlags).Width);
    if (context.Trace != nullptr)
        context.Trace->RunDrawn(run, context.TextFlags,
                                TRect{rect.Left, rect.Top, right, rect.Bottom},
                                context.CurrentAnchor());
    if (context.InsideAnchor) NoteFocusAnchorTarget(context);
    if (context.ErrorMark) DrawErrorMark(context, rect.Left, right);
    rect = TRect{right, context.LineRect.Top, context.LineRect.Right, context.TextBottom};
}

// Whether the line-breaking rules let the line break between the text so far
// and `run`, as they do after an ideograph, judged by the last character before.
bool BreaksBefore(const RenderContext& context, const std::string& run) {
    const LineBreakSource* breaks = context.LineBreaks();
    if (breaks == nullptr || run.empty()) return false;
    const std::string& soFar = context.LineTextSoFar;
    const size_t last = LastCharacterStart(soFar, TextEncoding::Utf8);
    const std::string pair = soFar.substr(last) + run;
    for (size_t at : breaks->BreakOpportunities(pair))
        if (at == soFar.size() - last) return true;
    return false;
}

bool RunFits(const RenderContext& context, const std::string& run, int width) {
    const int available = context.LineRect.Width();
    if (context.LineWidth < available || width >= available) return true;
    // A word that tags split goes on where it is: a word is never broken there.
    // Where the line-breaking rules allow a break (between ideographs) there is
    // no word to go on with.
    const std::string& soFar = context.LineTextSoFar;
    return !soFar.empty() && soFar.back() != ' ' && !BreaksBefore(context, run);
}

}  // namespace

// Whether the group of a chunk fits on the line as it stands: always in a
// drawing pass, where the line is known to fit, and otherwise when the line
// stays below its width with it, so that none of the chunks in it would end
// the line. Once a group has not fitted, the line ends within it, and the
// groups after it, which reach further, are not tried.
bool GroupFits(RenderContext& context, const MarkupText& markup, const Chunk& chunk) {
    if (!context.MeasuringOnly || context.Hidden) return true;
    if (context.GroupFailed) return false;
    const std::string group =
        ReplaceRunReferences(markup.Front(chunk.Group), context.Params.Encoding);
    const int width = context.Target.MeasureRun(group, context.TextFlags).Width;
    context.GroupFailed =
        static_cast<long long>(context.LineWidth) + width >= context.LineRect.Width();
    return !context.GroupFailed;
}

void LayOutTextRun(RenderContext& context, MarkupText& markup, const Chunk& chunk) {
    const size_t length = chunk.Group > chunk.Length && GroupFits(context, markup, chunk)
                              ? chunk.Group
                              : chunk.Length;
    const std::string run = ReplaceRunReferences(markup.Front(length), context.Params.Encoding);
    RaiseLineMetrics(context, run);
    context.Outputs.PlainText += run;
    if (context.Hidden) {
        TakeChunk(context, markup, length);
        return;
    }

    const int lineWidthBefore = context.LineWidth;
    int width = 0;  // a drawing pass adds nothing to the line's width
    if (context.MeasuringOnly) {
        width = MeasureRun(context, run);
    } else {
        DrawRun(context, run);
    }

    const bool fits = RunFits(context, run, width);
    context.LineTextSoFar += run;
    if (fits || !context.Params.WordWrap) {
        TakeChunk(context, markup, length);
        // Without wrapping a run that does not fit is cut off with an ellipsis and
        // ends the text.
        if (!fits && context.MeasuringOnly) markup.Clear();
        context.TrailingSpaceWidth =
            (!run.empty() && run.back() == ' ') ? context.Target.TextWidth(" ") : 0;
    } else {
        context.LineEnded = true;
        context.LineWidth = lineWidthBefore;
    }
}

void DrawErrorMark(RenderContext& context, int left, int right) {
    Canvas& canvas = context.Target;
    canvas.SetPenColor(clRed);
    canvas.SetPenWidth(1);
    const int base = ClampSub(context.TextBottom, 1);
    int x = left - left % 2;  // rounded toward zero to an even column
    int phase = (x % 4 == 0) ? 2 : 0;
    canvas.MoveTo(x, ClampAdd(base, phase));
    while (x < right) {
        phase = 2 - phase;
        canvas.LineTo(ClampAdd(x, 2), ClampAdd(base, phase));
        if (x > INT_MAX - 2) break;  // the last column int can count
        x += 2;
    }
}

}  // namespace htmlpopup
