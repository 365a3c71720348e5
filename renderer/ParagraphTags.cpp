/*
 * Applies the tags that shape a line to the RenderContext. A line can be laid out twice, measured
 * and then positioned, so layout values such as LineWidth, Alignment and ListDepth change in both
 * passes, while brush, pen and drawing calls wait for context.Drawing(). LineEnded and Overflow
 * stop the loop in RenderMarkupCore, and StartPass clears them for the next pass.
 */
#include "ParagraphTags.h"

#include <algorithm>

#include "CanvasState.h"
#include "ClampedMath.h"
#include "ColorValues.h"
#include "StyleTags.h"
#include "TextHelpers.h"

namespace htmlpopup {

namespace {

constexpr int kListIndent = 12;

// Without ALIGN the alignment stays as it was. The attributes arrive in upper case, so only
// upper-case names are looked for.
void ReadAlignment(RenderContext& context, const std::string& attributes) {
    std::string value;
    if (!FindAttribute(attributes, "ALIGN", value)) return;
    // Later tests win: a value with both RIGHT and CENTER centres.
    if (value.find("RIGHT") != std::string::npos) context.Alignment = 1;
    if (value.find("LEFT") != std::string::npos) context.Alignment = 0;
    if (value.find("CENTER") != std::string::npos) context.Alignment = 2;
}

void StartParagraphBackground(RenderContext& context, const std::string& value) {
    const TColor color = value.empty() ? clNone : ColorValue(value);
    if (!context.Drawing()) return;
    Canvas& canvas = context.Target;
    // While this is set, StartPass fills the band of later drawn lines with the current brush,
    // until EndParagraph clears it.
    context.ParagraphBackground = true;
    context.SavedParagraphBack = BrushColorOrNone(canvas);
    RestoreBrushColor(canvas, color);
    // The pen takes the fill's colour so that no outline of another colour shows.
    canvas.SetPenColor(color);
    // Over the whole width whatever the alignment.
    canvas.Rectangle(TRect{context.Params.Rect.Left, context.LineRect.Top,
                           context.Params.Rect.Right, context.TextBottom});
}

// The bullet of odd list levels is the "Symbol" font's byte 0xB7, which shows
// U+2022; a UTF-8 text names that character itself.
void DrawBullet(RenderContext& context) {
    Canvas& canvas = context.Target;
    const std::string name = canvas.Font().Name;
    SetFontName(canvas, "Symbol");
    const char* dot = context.Utf8() ? "\u2022" : "\xB7";
    canvas.DrawPlainText(context.ListDepth % 2 != 0 ? dot : "o", context.RunRect);
    SetFontName(canvas, name);
}

}  // namespace

void BreakLine(RenderContext& context) {
    context.LineEnded = true;
    context.BrokenByMarkup = true;
    context.Outputs.PlainText += "\r";
}

void DrawRule(RenderContext& context) {
    context.LineEnded = true;
    context.BrokenByMarkup = true;
    if (!context.Drawing()) return;
    Canvas& canvas = context.Target;
    const TColor pen = canvas.PenColor();
    canvas.SetPenColor(clBlack);
    const int y = ClampAdd(context.TextBottom, 1);  // the row under the text
    canvas.MoveTo(context.LineRect.Left, y);
    canvas.LineTo(context.LineRect.Right, y);
    canvas.SetPenColor(pen);
}

void HandleParagraphTag(RenderContext& context, const std::string& tag) {
    const size_t close = tag.find('>');
    if (close == std::string::npos) return;
    // A bare tag has its ">" at index 2 and gives no attributes, so alignment and indent stay
    // unchanged.
    const std::string attributes = close > 2 ? UpperCase(tag.substr(2, close - 2)) : std::string();
    ReadAlignment(context, attributes);
    std::string value;
    // Set in the measuring pass already, so AlignedLineRect, which runs between the passes, shifts
    // this same line.
    if (FindAttribute(attributes, "INDENT", value)) context.LineOffset = IntParse(value);
    if (FindAttribute(attributes, "BGCOLOR", value)) StartParagraphBackground(context, value);
}

void EndParagraph(RenderContext& context) {
    context.LineEnded = true;
    context.BrokenByMarkup = true;
    if (!context.Drawing()) return;
    RestoreBrushColor(context.Target, context.SavedParagraphBack);
    context.ParagraphBackground = false;
}

void HandleListItem(RenderContext& context) {
    if (context.ListItemSeen) {
        context.Overflow = true;  // every item begins a line of its own
        context.BrokenByMarkup = true;
        return;
    }
    context.ListItemSeen = true;
    // Width and draw position grow alike: at depth 2 the line gains 24 pixels, the bullet stands
    // 12 pixels in and the text starts at 24.
    context.LineWidth = ClampAdd(context.LineWidth, ClampMul(context.ListDepth, kListIndent));
    // The bullet takes the last 12 pixels of the item's indent; outside any list
    // it lands 12 pixels left of the text.
    TRect& rect = context.RunRect;
    rect.Left = ClampAdd(rect.Left, ClampMul(context.ListDepth - 1, kListIndent));
    if (context.Drawing()) DrawBullet(context);
    rect.Left = ClampAdd(rect.Left, kListIndent);
}

void EnterListLevel(RenderContext& context) {
    // Both passes of a line count the level; PositionLine first sets ListDepth back, so it counts
    // once.
    context.ListDepth = ClampAdd(context.ListDepth, 1);
}

void LeaveListLevel(RenderContext& context) {
    // The depth never falls below 0; at 0 the tag ends underline instead.
    if (context.ListDepth > 0) {
        context.ListDepth -= 1;
    } else {
        SetUnderline(context, false);
    }
}

void HandleTabTag(RenderContext& context, const std::string& tag) {
    const std::string attributes = tag.size() > 2 ? tag.substr(2) : std::string();
    const size_t letter = static_cast<size_t>(PosNoCase("x", attributes));
    int position = 0;
    if (!TryIntParse(QuotedValue(attributes, letter), position)) return;
    // A tab only moves forward: at width 40, position 100 gives 100, but position 30 leaves 40.
    context.LineWidth = std::max(context.LineWidth, position);
    const int target = ClampAdd(context.Params.Rect.Left, position);
    if (context.Drawing() && context.RunRect.Left < target) context.RunRect.Left = target;
}

}  // namespace htmlpopup
