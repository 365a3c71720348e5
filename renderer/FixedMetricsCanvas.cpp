/*
 * Answers measuring calls by arithmetic on the font size and the character count, and turns each
 * drawing call into a Record appended to Records. The setters only change members; Make copies
 * those members into the record, so a later change of state leaves earlier records as they were.
 * Measuring and drawing a run both go through LayOutRun, so the width a caller measured is the one
 * that decides whether the run is cut.
 */
#include "FixedMetricsCanvas.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ClampedMath.h"
#include "RunPieces.h"

namespace htmlpopup {

namespace {

// Markup may ask for any point size. Like the Qt canvas, which keeps its fonts at
// most 1000 pixels high, heights stop there (750 points), so that no width or
// height of a run can overflow.
constexpr int kMaxPoints = 750;

}  // namespace

FixedMetricsCanvas::FixedMetricsCanvas(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}

int FixedMetricsCanvas::PixelHeight(const TFont& font) {
    // The range is tested before std::abs because the absolute value of INT_MIN does not fit an
    // int. A negative size counts by its magnitude.
    const int points =
        font.Size < -kMaxPoints || font.Size > kMaxPoints ? kMaxPoints : std::abs(font.Size);
    // 9 points give 9 * 96 / 72 = 12 pixels, and the limit of 750 gives 1000.
    return MulDiv(points, 96, 72);
}

int FixedMetricsCanvas::CharWidth(const TFont& font) {
    // Halves are rounded up: a height of 12 gives 6, a height of 13 gives 7.
    return (PixelHeight(font) + 1) / 2;
}

int FixedMetricsCanvas::WidthOf(const std::string& text) const {
    const size_t count = CountCharacters(text, encoding_);
    // The count is limited to INT_MAX before it is narrowed, since a size_t can hold more than an
    // int.
    return ClampMul(ClampToInt(static_cast<long long>(std::min<size_t>(count, INT_MAX))),
                    CharWidth(font_));
}

RunPieces FixedMetricsCanvas::LayOutRun(const std::string& text, unsigned flags) const {
    return RunPieces(
        text, flags, CharWidth(font_), [this](const std::string& part) { return WidthOf(part); },
        encoding_);
}

// The result is a length in bytes, ready for substr. It is 0 when no character fits beside the
// dots, and the run then shows "..." alone.
size_t FixedMetricsCanvas::EllipsisPrefix(const std::string& shown, int width,
                                          unsigned flags) const {
    // The longest front of the run, in whole characters, that leaves room for
    // "..." after it.
    const int charWidth = CharWidth(font_);
    const bool tabs = (flags & TextFlag::ExpandTabs) != 0;
    int used = 0;
    size_t keep = 0;
    // Steps by whole characters, so a UTF-8 sequence is never split by the cut.
    for (size_t i = 0; i < shown.size(); i += CharacterLength(shown, i, encoding_)) {
        used = (shown[i] == '\t' && tabs) ? RunPieces::NextTabStop(used, charWidth)
                                          : ClampAdd(used, charWidth);
        // Summed as long long because used may already be close to INT_MAX. With 6 pixel
        // characters and a width of 50, five take 30 + 18 = 48 and stay; the sixth makes 54 and
        // ends the loop.
        if (static_cast<long long>(used) + 3 * charWidth > width) break;
        keep = i + CharacterLength(shown, i, encoding_);
    }
    return keep;
}

void FixedMetricsCanvas::SetFont(const TFont& font) {
    font_ = font;
    turned_ = false;  // as on the platform: a new font replaces a turned one
}

int FixedMetricsCanvas::TextHeight(const std::string& /*text*/) {
    return PixelHeight(font_) + 2;
}

int FixedMetricsCanvas::TextWidth(const std::string& text) {
    return WidthOf(text);
}

TSize FixedMetricsCanvas::MeasureRun(const std::string& text, unsigned flags) {
    return TSize{LayOutRun(text, flags).Width(), PixelHeight(font_) + 2};
}

void FixedMetricsCanvas::DrawRun(const std::string& text, const TRect& rect, unsigned flags) {
    Record record = Make(Op::DrawRun, rect);
    record.Text = text;
    record.Flags = flags;
    const RunPieces run = LayOutRun(text, flags);
    std::string shown = run.Shown();
    // A run exactly as wide as the rectangle is not cut.
    if ((flags & TextFlag::EndEllipsis) != 0 && run.Width() > rect.Width()) {
        shown = shown.substr(0, EllipsisPrefix(shown, rect.Width(), flags)) + "...";
    }
    record.Shown = shown;
    Records.push_back(record);
}

void FixedMetricsCanvas::DrawPlainText(const std::string& text, const TRect& rect) {
    Record record = Make(Op::DrawPlainText, rect);
    record.Text = text;
    record.Shown = text;
    Records.push_back(record);
}

void FixedMetricsCanvas::SetBrushColor(TColor color) {
    brushColor_ = color;
    // Clearing through clNone also replaces the stored colour, whereas SetBrushClear leaves the
    // old one for BrushColor to return.
    brushClear_ = color == clNone;
}

void FixedMetricsCanvas::Rectangle(const TRect& rect) {
    Records.push_back(Make(Op::Rectangle, rect));
}

void FixedMetricsCanvas::FillRect(const TRect& rect) {
    Records.push_back(Make(Op::FillRect, rect));
}

void FixedMetricsCanvas::MoveTo(int x, int y) {
    position_ = Point{x, y};
    Record record = Make(Op::MoveTo, TRect{});
    record.Points = {position_};
    Records.push_back(record);
}

void FixedMetricsCanvas::LineTo(int x, int y) {
    Record record = Make(Op::LineTo, TRect{});
    // The old position is the start of the line, so position_ may move only after this.
    record.Points = {position_, Point{x, y}};
    Records.push_back(record);
    position_ = Point{x, y};
}

void FixedMetricsCanvas::DrawFocusRect(const TRect& rect) {
    Records.push_back(Make(Op::DrawFocusRect, rect));
}

void FixedMetricsCanvas::DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent) {
    Record record = Make(Op::DrawBitmap, rect);
    record.BitmapSize = TSize{bitmap.Width, bitmap.Height};
    record.BitmapTransparent = transparent;
    Records.push_back(record);
}

void FixedMetricsCanvas::DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                                         const Bitmap& bitmap) {
    Record record = Make(Op::DrawTiledBitmap, corners);
    record.BitmapSize = TSize{bitmap.Width, bitmap.Height};
    record.TileStep = step;
    record.TileSize = tile;
    Records.push_back(record);
}

void FixedMetricsCanvas::SetClipRect(const TRect& rect) {
    clipped_ = true;
    clip_ = rect;
}

void FixedMetricsCanvas::SelectTurnedFont(int angleDegrees) {
    turned_ = true;
    turnAngle_ = angleDegrees;
}

FixedMetricsCanvas::Record FixedMetricsCanvas::Make(Op kind, const TRect& rect) const {
    Record record;
    record.Kind = kind;
    record.Rect = rect;
    record.Font = font_;
    record.Turned = turned_;
    // turnAngle_ keeps its last value after the turned font is dropped, so the record gets 0
    // instead.
    record.TurnAngle = turned_ ? turnAngle_ : 0;
    record.BrushColor = brushColor_;
    record.BrushClear = brushClear_;
    record.PenColor = penColor_;
    record.PenWidth = penWidth_;
    record.Clipped = clipped_;
    // ClearClip leaves the old rectangle in place; Clip has a meaning only while Clipped is true.
    record.Clip = clip_;
    return record;
}

}  // namespace htmlpopup
