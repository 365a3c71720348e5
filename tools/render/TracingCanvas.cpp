/*
 * Hands each drawing and state call to the inner canvas first and to the mirror, if any, second,
 * and writes the drawing calls as JSON objects to the trace. Setters leave no line of their own:
 * the text, rectangle and line entries read the font, brush and pen back from the inner canvas
 * when the drawing is made. The inner canvas is thus the source of the traced state, and a setter
 * that skipped the mirror would make the image differ from the trace.
 */
#include "TracingCanvas.h"

#include "JsonText.h"

namespace htmlpopup {

namespace {

// The letters come in a fixed order, so equal styles give equal text: bold and underlined gives
// "bu", a plain font an empty string.
std::string StyleLetters(const TFontStyles& style) {
    std::string letters;
    if (style.Bold) letters += 'b';
    if (style.Italic) letters += 'i';
    if (style.Underline) letters += 'u';
    if (style.StrikeOut) letters += 's';
    return letters;
}

}  // namespace

TracingCanvas::TracingCanvas(Canvas& inner, std::ostream* trace, Canvas* mirror)
    : ForwardingCanvas(inner), trace_(trace), mirror_(mirror) {}

// Drops the line when there is no trace, so a drawing method can call it without a test of its
// own.
void TracingCanvas::Emit(const std::string& line) {
    if (trace_ != nullptr) *trace_ << line << '\n';
}

std::string TracingCanvas::BrushJson() const {
    return Inner().BrushClear() ? std::string("null") : JsonColor(Inner().BrushColor());
}

void TracingCanvas::TraceText(const std::string& text, const TRect& rect) {
    // Leaves before the font and encoding are fetched, as nothing would use them.
    if (trace_ == nullptr) return;
    const TFont font = Inner().Font();
    const TextEncoding encoding = Inner().Encoding();
    Emit("{\"op\":\"text\",\"text\":" + JsonString(text, encoding) + ",\"rect\":" + JsonRect(rect) +
         ",\"font\":" + JsonString(font.Name, encoding) + ",\"size\":" + std::to_string(font.Size) +
         ",\"style\":\"" + StyleLetters(font.Style) + "\",\"color\":" + JsonColor(font.Color) +
         ",\"brush\":" + BrushJson() + "}");
}

void TracingCanvas::SetEncoding(TextEncoding encoding) {
    Inner().SetEncoding(encoding);
    if (mirror_ != nullptr) mirror_->SetEncoding(encoding);
}

void TracingCanvas::SetFont(const TFont& font) {
    Inner().SetFont(font);
    if (mirror_ != nullptr) mirror_->SetFont(font);
}

void TracingCanvas::DrawRun(const std::string& text, const TRect& rect, unsigned flags) {
    // DrawRun and DrawPlainText both give a text entry, and the flags are not in it.
    TraceText(text, rect);
    Inner().DrawRun(text, rect, flags);
    if (mirror_ != nullptr) mirror_->DrawRun(text, rect, flags);
}

void TracingCanvas::DrawPlainText(const std::string& text, const TRect& rect) {
    TraceText(text, rect);
    Inner().DrawPlainText(text, rect);
    if (mirror_ != nullptr) mirror_->DrawPlainText(text, rect);
}

void TracingCanvas::SetBrushColor(TColor color) {
    Inner().SetBrushColor(color);
    if (mirror_ != nullptr) mirror_->SetBrushColor(color);
}

void TracingCanvas::SetBrushClear() {
    Inner().SetBrushClear();
    if (mirror_ != nullptr) mirror_->SetBrushClear();
}

void TracingCanvas::SetPenColor(TColor color) {
    Inner().SetPenColor(color);
    if (mirror_ != nullptr) mirror_->SetPenColor(color);
}

void TracingCanvas::SetPenWidth(int width) {
    Inner().SetPenWidth(width);
    if (mirror_ != nullptr) mirror_->SetPenWidth(width);
}

void TracingCanvas::Rectangle(const TRect& rect) {
    Emit("{\"op\":\"rect\",\"rect\":" + JsonRect(rect) +
         ",\"pen\":" + JsonColor(Inner().PenColor()) + ",\"brush\":" + BrushJson() + "}");
    Inner().Rectangle(rect);
    if (mirror_ != nullptr) mirror_->Rectangle(rect);
}

void TracingCanvas::FillRect(const TRect& rect) {
    // Shares its op with Rectangle; the null pen marks a fill without an outline.
    Emit("{\"op\":\"rect\",\"rect\":" + JsonRect(rect) + ",\"pen\":null,\"brush\":" + BrushJson() +
         "}");
    Inner().FillRect(rect);
    if (mirror_ != nullptr) mirror_->FillRect(rect);
}

void TracingCanvas::MoveTo(int x, int y) {
    // A line entry needs its start, so the position is kept here: MoveTo(2, 5), LineTo(9, 5),
    // LineTo(9, 8) trace 2,5 to 9,5 and then 9,5 to 9,8.
    x_ = x;
    y_ = y;
    Inner().MoveTo(x, y);
    if (mirror_ != nullptr) mirror_->MoveTo(x, y);
}

void TracingCanvas::LineTo(int x, int y) {
    // Has to come before x_ and y_ take the new end, or both points would be the same.
    Emit("{\"op\":\"line\",\"from\":" + JsonPoint(x_, y_) + ",\"to\":" + JsonPoint(x, y) +
         ",\"color\":" + JsonColor(Inner().PenColor()) + "}");
    x_ = x;
    y_ = y;
    Inner().LineTo(x, y);
    if (mirror_ != nullptr) mirror_->LineTo(x, y);
}

void TracingCanvas::DrawFocusRect(const TRect& rect) {
    Emit("{\"op\":\"focus\",\"rect\":" + JsonRect(rect) + "}");
    Inner().DrawFocusRect(rect);
    if (mirror_ != nullptr) mirror_->DrawFocusRect(rect);
}

void TracingCanvas::DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent) {
    // The size is the bitmap's own and the rect is where it goes, so the two may differ.
    Emit("{\"op\":\"image\",\"rect\":" + JsonRect(rect) + ",\"size\":[" +
         std::to_string(bitmap.Width) + "," + std::to_string(bitmap.Height) +
         "],\"transparent\":" + (transparent ? "true" : "false") + "}");
    Inner().DrawBitmap(rect, bitmap, transparent);
    if (mirror_ != nullptr) mirror_->DrawBitmap(rect, bitmap, transparent);
}

void TracingCanvas::DrawTiledBitmap(const TRect& corners, TSize step, TSize tile,
                                    const Bitmap& bitmap) {
    Emit("{\"op\":\"tiles\",\"corners\":" + JsonRect(corners) + ",\"step\":[" +
         std::to_string(step.Width) + "," + std::to_string(step.Height) + "],\"tile\":[" +
         std::to_string(tile.Width) + "," + std::to_string(tile.Height) + "],\"size\":[" +
         std::to_string(bitmap.Width) + "," + std::to_string(bitmap.Height) + "]}");
    Inner().DrawTiledBitmap(corners, step, tile, bitmap);
    if (mirror_ != nullptr) mirror_->DrawTiledBitmap(corners, step, tile, bitmap);
}

void TracingCanvas::SetClipRect(const TRect& rect) {
    // Clipping is not traced, so an entry may describe a shape that lies partly or wholly outside
    // the clip.
    Inner().SetClipRect(rect);
    if (mirror_ != nullptr) mirror_->SetClipRect(rect);
}

void TracingCanvas::ClearClip() {
    Inner().ClearClip();
    if (mirror_ != nullptr) mirror_->ClearClip();
}

TRect TracingCanvas::ClipBox() const {
    // Boxes 0,0,200,100 and 0,0,150,120 give 0,0,150,100; where they do not meet, the result is
    // empty.
    const TRect box = Inner().ClipBox();
    return mirror_ != nullptr ? box.Intersected(mirror_->ClipBox()) : box;
}

void TracingCanvas::SelectTurnedFont(int angleDegrees) {
    Inner().SelectTurnedFont(angleDegrees);
    if (mirror_ != nullptr) mirror_->SelectTurnedFont(angleDegrees);
}

void TracingCanvas::RestoreDeviceFont() {
    Inner().RestoreDeviceFont();
    if (mirror_ != nullptr) mirror_->RestoreDeviceFont();
}

}  // namespace htmlpopup
