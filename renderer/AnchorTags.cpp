#include "AnchorTags.h"

#include "CanvasState.h"
#include "ClampedMath.h"
#include "TextHelpers.h"
#include "TextPreparation.h"

namespace htmlpopup {

namespace {

bool IsHovered(const RenderContext& context) {
    return context.Params.Hover && context.Params.HoverAnchor == context.Outputs.AnchorCount;
}

// The focus anchor is counted from 0; -1 (none) matches no anchor, also before the
// first one, where the count minus one is -1 as well.
bool IsFocusAnchor(const RenderContext& context) {
    return context.Params.FocusAnchor >= 0 &&
           context.Params.FocusAnchor == context.Outputs.AnchorCount - 1;
}

void Decorate(RenderContext& context) {
    Canvas& canvas = context.Target;
    const RenderMarkupParams& params = context.Params;
    SetFontStyle(canvas, &TFontStyles::Underline, true);
    if (params.HoverBackColor != clNone) {
        context.SavedAnchorBack = BrushColorOrNone(canvas);
        canvas.SetBrushColor(params.HoverBackColor);
    }
    if (params.HoverFontColor != clNone) SetFontColor(canvas, params.HoverFontColor);
}

void Undecorate(RenderContext& context) {
    Canvas& canvas = context.Target;
    const RenderMarkupParams& params = context.Params;
    SetFontStyle(canvas, &TFontStyles::Underline, false);
    if (params.HoverBackColor != clNone) RestoreBrushColor(canvas, context.SavedAnchorBack);
    if (params.HoverFontColor != clNone) SetFontColor(canvas, params.HoverFontColor);
}

// Where the anchor lies on the line where its end is met; it starts at that
// line's left edge when it began on an earlier line.
void RecordAnchorAtPoint(RenderContext& context) {
    TRect& extent = context.AnchorExtent;
    extent.Bottom = context.TextBottom;
    extent.Right = ClampAdd(context.LineRect.Left, context.LineWidth);
    if (extent.Top != context.LineRect.Top) {
        extent.Left = context.LineRect.Left;
        extent.Top = context.LineRect.Top;
    }
    context.Outputs.AnchorRectAtPoint = extent;
    context.Outputs.AnchorIndexAtPoint = context.Outputs.AnchorCount;
    context.PointInAnchor = false;
}

// A focus frame is one pixel wider than the text on each side.
void WidenByOnePixel(TRect& focus) {
    focus.Left = ClampSub(focus.Left, 1);
    focus.Right = ClampAdd(focus.Right, 1);
}

// The frame around an anchor is made in steps: started where the anchor opens
// in a drawing pass, closed on each line it goes on from and where it ends.
// The focus anchor's frame is drawn; every anchor's is told to the trace. Each
// anchor's frame is kept apart, so that each goes through the steps the focus
// frame goes through when that anchor has the focus.
void StartFrame(const RenderContext& context, TRect& frame) {
    frame.Left = context.RunRect.Left;
    frame.Top = context.LineRect.Top;
}

// The frame where the anchor ends.
TRect CloseFrame(RenderContext& context, TRect& frame) {
    frame.Right = context.RunRect.Left;
    frame.Bottom = ClampSub(context.TextBottom, context.TextOffset);
    frame.Top = ClampSub(frame.Bottom, context.Target.TextHeight("gh"));
    WidenByOnePixel(frame);
    return frame;
}

// The frame of the anchor's part on this line, when it goes on to the next one;
// the part there is framed from the next line's start.
TRect CloseFrameAtLineEnd(const RenderContext& context, TRect& frame) {
    frame.Right = context.RunRect.Left;
    frame.Bottom = context.RunRect.Bottom;
    WidenByOnePixel(frame);
    const TRect done = frame;
    frame.Left = ClampAdd(context.LineRect.Left, 1);
    frame.Top = frame.Bottom;
    return done;
}

int CurrentAnchor(const RenderContext& context) {
    return context.Outputs.AnchorCount - 1;
}

}  // namespace

bool AnchorDecorated(const RenderContext& context) {
    return !context.Params.Hover || context.Params.HoverAnchor == context.Outputs.AnchorCount;
}

void OpenAnchor(RenderContext& context, const std::string& tagText) {
    const RenderMarkupParams& params = context.Params;
    if (params.FocusAnchor == context.Outputs.AnchorCount && context.Drawing())
        StartFrame(context, context.FocusRect);
    context.Outputs.AnchorCount += 1;
    if (AnchorDecorated(context) && context.Drawing()) Decorate(context);
    if (!params.IgnoreTextColors && !(IsHovered(context) && params.HoverFontColor != clNone))
        SetFontColor(context.Target, params.AnchorColor);
    // The first quoted value is the target, whatever the attribute is called.
    context.AnchorTarget = QuotedValue(tagText, 2);
    if (context.Utf8()) context.AnchorTarget = DecodeAttributeValue(context.AnchorTarget);
    context.InsideAnchor = true;
    context.AnchorExtent.Left = ClampAdd(context.LineRect.Left, context.LineWidth);
    context.AnchorExtent.Top = context.LineRect.Top;
    if (context.Trace != nullptr) {
        context.Trace->AnchorOpened(context.AnchorExtent.Left, context.AnchorExtent.Top);
        if (context.Drawing()) {
            StartFrame(context, context.TracedFrame(CurrentAnchor(context)));
            context.Trace->AnchorStarted(CurrentAnchor(context), context.AnchorTarget);
        }
    }
}

void CloseAnchor(RenderContext& context) {
    if (AnchorDecorated(context) && context.Drawing()) Undecorate(context);
    // The colour in force before the anchor is not restored.
    if (!context.Params.IgnoreTextColors) SetFontColor(context.Target, context.BaseFont.Color);
    context.InsideAnchor = false;
    if (context.Trace != nullptr)
        context.Trace->AnchorClosed(context.LineRect,
                                    ClampAdd(context.LineRect.Left, context.LineWidth),
                                    context.TextBottom, context.Outputs.AnchorCount);
    if (context.PointInAnchor) RecordAnchorAtPoint(context);
    if (IsFocusAnchor(context)) {
        const TRect frame = CloseFrame(context, context.FocusRect);
        if (context.Drawing()) context.Target.DrawFocusRect(frame);
    }
    // A closing tag before any anchor closes none.
    if (context.Trace != nullptr && CurrentAnchor(context) >= 0) {
        const int anchor = CurrentAnchor(context);
        const TRect frame = CloseFrame(context, context.TracedFrame(anchor));
        if (context.Drawing()) context.Trace->AnchorFramed(anchor, frame);
    }
}

void TestTextRunAnchor(RenderContext& context, int runWidth) {
    if (!context.InsideAnchor) return;
    if (context.Trace != nullptr)
        context.Trace->RunTested(context.LineRect, context.LineWidth, runWidth,
                                 context.AnchorTarget);
    // In 64 bits: the point and the line may lie at opposite ends of int.
    const long long x = static_cast<long long>(context.Params.X) - context.LineRect.Left;
    const long long start = context.LineWidth;
    if (x < start || x > start + runWidth) return;
    context.OnAnchorText = true;
    // On the line's top row the point counts for the flag only.
    if (context.Params.Y > context.LineRect.Top) {
        context.Outputs.AnchorAtPoint = context.AnchorTarget;
        context.PointInAnchor = true;
    }
}

void TestImageAnchor(RenderContext& context, int width, int height) {
    if (!context.InsideAnchor) return;
    const long long x = static_cast<long long>(context.Params.X) - context.LineRect.Left;
    const long long y = context.Params.Y;
    const long long start = context.LineWidth;
    const long long top = context.LineRect.Top;
    if (start < x && x < start + width && top < y && y < top + height) {
        context.OnAnchorImage = true;
        context.Outputs.AnchorAtPoint = context.AnchorTarget;
        context.ImageAtPoint = context.ImageCounter;
    }
}

void NoteFocusAnchorTarget(RenderContext& context) {
    if (context.InsideAnchor && IsFocusAnchor(context))
        context.Outputs.FocusAnchorTarget = context.AnchorTarget;
}

void CloseFramesAtLineEnd(RenderContext& context) {
    if (!context.InsideAnchor || !context.Drawing()) return;
    if (IsFocusAnchor(context))
        context.Target.DrawFocusRect(CloseFrameAtLineEnd(context, context.FocusRect));
    if (context.Trace != nullptr) {
        const int anchor = CurrentAnchor(context);
        context.Trace->AnchorFramed(anchor,
                                    CloseFrameAtLineEnd(context, context.TracedFrame(anchor)));
    }
}

}  // namespace htmlpopup
