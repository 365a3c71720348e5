#include "StyleTags.h"

#include "CanvasState.h"
#include "ColorValues.h"
#include "TextHelpers.h"
#include "TextPreparation.h"
#include "TurnedFont.h"

namespace htmlpopup {

namespace {

// The SIZE value: after the first "=" that follows SIZE, or after the first double
// quote behind that "=" when there is one (the closing quote is not needed).
// 1 to 5 are the markup's sizes; any other number is a point size.
bool ReadFontSize(const std::string& attributes, int& size) {
    const int name = PosNoCase("SIZE", attributes);
    if (name == 0) return false;
    const size_t equals = attributes.find('=', static_cast<size_t>(name) - 1 + 4);
    if (equals == std::string::npos) return false;
    std::string rest = attributes.substr(equals + 1);
    const size_t quote = rest.find('"');
    if (quote != std::string::npos) rest = rest.substr(quote + 1);
    static const int kMarkupSizes[] = {8, 10, 12, 14, 16};
    const int value = IntParse(rest);
    size = (value >= 1 && value <= 5) ? kMarkupSizes[value - 1] : value;
    return true;
}

}  // namespace

void SetBold(RenderContext& context, bool on) {
    SetFontStyle(context.Target, &TFontStyles::Bold, on);
}

void SetItalic(RenderContext& context, bool on) {
    SetFontStyle(context.Target, &TFontStyles::Italic, on);
}

void SetUnderline(RenderContext& context, bool on) {
    SetFontStyle(context.Target, &TFontStyles::Underline, on);
}

void SetStrikeOut(RenderContext& context, bool on) {
    SetFontStyle(context.Target, &TFontStyles::StrikeOut, on);
}

void StartBlink(RenderContext& context) {
    if (!context.Params.BlinkOn) SetFontColor(context.Target, context.EntryBrushColor);
}

void EndBlink(RenderContext& context) {
    SetFontColor(context.Target, context.BaseFont.Color);
}

void StartErrorMark(RenderContext& context) {
    if (context.Drawing()) context.ErrorMark = true;
}

void EndErrorMark(RenderContext& context) {
    if (context.Drawing()) context.ErrorMark = false;
}

void HandleFontTag(RenderContext& context, const std::string& tag) {
    const size_t close = tag.find('>');
    if (close == std::string::npos) return;
    // The attributes start after "<FONT"; a shorter name loses the first letters
    // of the first attribute.
    const std::string attributes = close > 5 ? UpperCase(tag.substr(5, close - 5)) : std::string();
    Canvas& canvas = context.Target;
    const bool textColors = !context.Params.IgnoreTextColors;
    std::string value;

    if (FindAttribute(attributes, "FACE", value))
        SetFontName(canvas, context.Utf8() ? DecodeAttributeValue(value) : value);
    // " COLOR" with its space, so that BGCOLOR is not taken for it.
    if (FindAttribute(attributes, " COLOR", value) && textColors && !value.empty())
        SetFontColor(canvas, ColorValue(value));
    if (FindAttribute(attributes, "BGCOLOR", value) && context.Drawing() && textColors) {
        context.SavedFontBack = BrushColorOrNone(canvas);
        if (!value.empty()) canvas.SetBrushColor(ColorValue(value));
    }
    int size = 0;
    if (ReadFontSize(attributes, size)) SetFontSize(canvas, size);
}

void EndFont(RenderContext& context) {
    Canvas& canvas = context.Target;
    TFont font = canvas.Font();
    font.Name = context.BaseFont.Name;
    font.Size = context.BaseFont.Size;
    const bool restoreColors = context.Drawing() && !context.Params.IgnoreTextColors;
    if (restoreColors) font.Color = context.BaseFont.Color;
    ApplyFont(canvas, font);
    if (restoreColors) RestoreBrushColor(canvas, context.SavedFontBack);
}

void StartHighlight(RenderContext& context) {
    if (!context.Drawing()) return;
    Canvas& canvas = context.Target;
    context.SavedHighlightText = canvas.Font().Color;
    context.SavedHighlightBack = BrushColorOrNone(canvas);
    canvas.SetBrushColor(clHighlight);
    SetFontColor(canvas, clHighlightText);
}

void EndHighlight(RenderContext& context) {
    if (!context.Drawing()) return;
    SetFontColor(context.Target, context.SavedHighlightText);
    RestoreBrushColor(context.Target, context.SavedHighlightBack);
}

void EndSubAndSuperscript(RenderContext& context) {
    context.Subscript = false;
    context.Superscript = false;
}

void StartTurnedText(RenderContext& context, const std::string& tag) {
    const std::string attributes = tag.size() > 2 ? tag.substr(2) : std::string();
    // The first quoted value after the first letter "a" (or after "<R" without one).
    const size_t letter = static_cast<size_t>(PosNoCase("a", attributes));
    const int angle = IntParse(QuotedValue(attributes, letter));
    SelectTurnedFont(context.Target, angle, context.TurnedFontInUse);
}

void EndTurnedText(RenderContext& context) {
    RestoreDeviceFont(context.Target, context.TurnedFontInUse);
}

}  // namespace htmlpopup
