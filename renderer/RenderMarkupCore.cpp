#include "RenderMarkupCore.h"

#include <algorithm>

#include "AnchorTags.h"
#include "ClampedMath.h"
#include "MarkupTags.h"
#include "TextBetweenTags.h"

namespace htmlpopup {

namespace {

void StartPass(RenderContext& context, const TRect& lineRect, bool measuringOnly) {
    context.LineRect = lineRect;
    context.MeasuringOnly = measuringOnly;
    context.LineWidth = 0;
    context.LineText.clear();
    context.OnAnchorText = false;
    context.OnAnchorImage = false;
    context.LineEnded = false;
    context.BrokenByMarkup = false;
    context.Overflow = false;
    context.ListItemSeen = false;
    context.TrailingSpaceWidth = 0;
    context.LineTextSoFar.clear();
    context.GroupFailed = false;
    context.TextBottom = ClampSub(lineRect.Bottom, context.SubscriptExtra);
    context.RunRect = TRect{lineRect.Left, lineRect.Top, lineRect.Right, context.TextBottom};
    if (context.Trace != nullptr) context.Trace->PassStarted();

    if (context.ParagraphBackground && context.Drawing()) {
        // A paragraph background goes on under every line until its closing tag.
        Canvas& canvas = context.Target;
        canvas.SetPenColor(canvas.BrushColor());
        canvas.Rectangle(TRect{context.Params.Rect.Left, lineRect.Top, context.Params.Rect.Right,
                               ClampAdd(lineRect.Top, context.LineHeight)});
    }
}

// Writing without spaces has a line break between most characters: a run is
// tried with up to this many of them inside it before it is taken apart.
constexpr size_t kBreaksInAGroup = 32;

// The length of the next chunk: the text before the next "<", or (when words
// wrap) up to and including the next space when that comes first, or all. In
// UTF-8 a chunk also ends where the line-breaking rules let a line break; it
// then comes with a group of the chunks after it, up to the word's end, that is
// taken whole where it fits.
Chunk NextChunk(const RenderContext& context, MarkupText& markup) {
    const size_t tag = markup.NextTagStart();
    if (tag == 0) return Chunk{};
    const size_t space = context.Params.WordWrap ? markup.NextSpace() : std::string::npos;
    size_t length = std::min(tag, markup.Size());
    if (space != std::string::npos && space < length) length = space + 1;
    Chunk chunk{length, length};
    if (const LineBreakSource* breaks = context.LineBreaks()) {
        const size_t next = markup.NextBreak(*breaks);
        if (next < length) {
            chunk.Length = next;
            chunk.Group = std::min(length, markup.BreakAhead(*breaks, kBreaksInAGroup));
        }
    }
    return chunk;
}

void EndPass(RenderContext& context) {
    // A space that ends the line takes no room.
    context.LineWidth = ClampSub(context.LineWidth, context.TrailingSpaceWidth);
    context.Outputs.MaxLineWidth = std::max(context.Outputs.MaxLineWidth, context.LineWidth);
    CloseFramesAtLineEnd(context);
}

}  // namespace

void RenderMarkupCore(RenderContext& context, MarkupText& markup, const TRect& lineRect,
                      bool measuringOnly) {
    StartPass(context, lineRect, measuringOnly);
    while (!markup.Empty() && !context.LineEnded && !context.Overflow) {
        const Chunk chunk = NextChunk(context, markup);
        if (chunk.Length > 0) LayOutTextRun(context, markup, chunk);
        HandleTagAtFront(context, markup);
    }
    EndPass(context);
}

}  // namespace htmlpopup
