/*
 * Answers litehtml's questions about fonts, text widths, images and the viewport, and carries out
 * its drawing with Qt. litehtml first asks for a font and gets a handle, then passes that handle
 * back to measure and draw text, so both use the same face. Drawing calls receive a QPainter
 * disguised as an integer handle. Hit testing goes through the document's own mouse handling.
 */
#include "LitehtmlContainer.h"

#include <QColor>
#include <QFontInfo>
#include <QPainter>
#include <cstring>

namespace htmlpopup::bench {

namespace {

// The handle must be 0 or the address of a live QPainter. 0 becomes a null pointer, which the
// drawing methods check for.
QPainter* PainterOf(litehtml::uint_ptr hdc) {
    return reinterpret_cast<QPainter*>(hdc);
}

QColor ToQColor(const litehtml::web_color& color) {
    return QColor(color.red, color.green, color.blue, color.alpha);
}

}  // namespace

LitehtmlContainer::LitehtmlContainer(const QFont& defaultFont, const QImage& info, int width)
    : defaultFont_(defaultFont),
      defaultFamily_(defaultFont.family().toStdString()),
      info_(info),
      width_(width) {}

// Elements are inline unless a style says otherwise, so the block and none rules here decide what
// starts a new line and what stays hidden.
const char* LitehtmlContainer::MasterCss() {
    return "html, body, div, p { display: block; }\n"
           "head, style, script, title, meta, link { display: none; }\n"
           "body { margin: 0; padding: 0; }\n"
           "b, strong { font-weight: bold; }\n"
           "i, em { font-style: italic; }\n"
           "a { color: #0000FF; text-decoration: underline; }\n"
           "img { display: inline-block; }\n"
           "br { display: block; }\n";
}

// Moves the document's mouse position to the point, so this changes its hover state and is no pure
// query. The element found may be text or formatting inside the anchor, so the search climbs
// through the parents to the nearest "a". An anchor without href gives the same empty result as no
// anchor.
std::string LitehtmlContainer::AnchorAt(litehtml::document& document, int x, int y) {
    litehtml::position::vector redraw;
    document.on_mouse_over(x, y, x, y, redraw);
    for (litehtml::element::const_ptr element = document.get_over_element(); element;
         element = element->parent()) {
        const char* tag = element->get_tagName();
        if (tag != nullptr && std::strcmp(tag, "a") == 0) {
            const char* href = element->get_attr("href");
            return href != nullptr ? href : "";
        }
    }
    return {};
}

litehtml::uint_ptr LitehtmlContainer::create_font(const litehtml::tchar_t* faceName, int size,
                                                  int weight, litehtml::font_style italic,
                                                  unsigned int decoration,
                                                  litehtml::font_metrics* fm) {
    QFont face = defaultFont_;
    // Sets the family just when it differs from the default, so the demo font's own settings are
    // kept for the default face.
    if (faceName != nullptr && defaultFamily_ != faceName) face.setFamily(faceName);
    face.setPixelSize(size > 0 ? size : get_default_font_size());
    // CSS weights: normal is 400 and bold is 700, so 600 and above count as bold.
    face.setBold(weight >= 600);
    face.setItalic(italic == litehtml::fontStyleItalic);
    face.setUnderline((decoration & litehtml::font_decoration_underline) != 0);
    face.setStrikeOut((decoration & litehtml::font_decoration_linethrough) != 0);
    // Counting up before use makes 1 the first handle and leaves 0 free. Handles of deleted fonts
    // are not given out again.
    const litehtml::uint_ptr handle = ++lastHandle_;
    // The metrics are stored with the face, so text_width need not build them for each word.
    auto& font = fonts_[handle] = std::make_unique<Font>(Font{face, QFontMetrics(face)});
    const QFontMetrics& metrics = font->Metrics;
    if (fm != nullptr) {
        fm->ascent = metrics.ascent();
        fm->descent = metrics.descent();
        fm->height = metrics.height();
        fm->x_height = metrics.xHeight();
        // Spaces have to be drawn under these decorations, or the line would break between words.
        fm->draw_spaces = face.underline() || face.strikeOut();
    }
    return handle;
}

void LitehtmlContainer::delete_font(litehtml::uint_ptr hFont) {
    fonts_.erase(hFont);
}

// Gives null for an unknown or deleted handle; text_width then reports 0 and draw_text draws
// nothing.
const LitehtmlContainer::Font* LitehtmlContainer::FontOf(litehtml::uint_ptr handle) const {
    const auto found = fonts_.find(handle);
    return found != fonts_.end() ? found->second.get() : nullptr;
}

int LitehtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    const Font* font = FontOf(hFont);
    return font != nullptr ? font->Metrics.horizontalAdvance(QString::fromUtf8(text)) : 0;
}

void LitehtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                                  litehtml::uint_ptr hFont, litehtml::web_color color,
                                  const litehtml::position& pos) {
    QPainter* painter = PainterOf(hdc);
    const Font* font = FontOf(hFont);
    if (painter == nullptr || font == nullptr) return;
    painter->setFont(font->Face);
    painter->setPen(ToQColor(color));
    // Qt places text by its baseline, while litehtml gives the text's box. A box at y 10 with
    // height 14 and descent 3 has its bottom at 24 and its baseline at 21.
    painter->drawText(pos.x, pos.bottom() - font->Metrics.descent(), QString::fromUtf8(text));
}

// Multiplies before dividing and drops the fraction: 9 points give 12 pixels, 10 points give 13.
int LitehtmlContainer::pt_to_px(int pt) const {
    return pt * 96 / 72;
}

int LitehtmlContainer::get_default_font_size() const {
    // pixelSize is -1 for a font whose size was set in points; QFontInfo then supplies the size in
    // pixels.
    return defaultFont_.pixelSize() > 0 ? defaultFont_.pixelSize()
                                        : QFontInfo(defaultFont_).pixelSize();
}

// The pointer stays valid as long as the container, because the name is kept as a member.
const litehtml::tchar_t* LitehtmlContainer::get_default_font_name() const {
    return defaultFamily_.c_str();
}

// Any source other than "info" gets size 0 by 0 and takes no room.
void LitehtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*,
                                       litehtml::size& sz) {
    const bool info = src != nullptr && std::strcmp(src, "info") == 0;
    sz.width = info ? info_.width() : 0;
    sz.height = info ? info_.height() : 0;
}

void LitehtmlContainer::draw_background(litehtml::uint_ptr hdc,
                                        const litehtml::background_paint& bg) {
    QPainter* painter = PainterOf(hdc);
    if (painter == nullptr) return;
    const QRect box(bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    // The colour goes first, so the picture lies on top of it. Alpha 0 means there is no colour to
    // fill. The picture is drawn at its own size, neither scaled nor repeated.
    if (bg.color.alpha > 0) painter->fillRect(box, ToQColor(bg.color));
    if (bg.image == "info") painter->drawImage(bg.origin_box.x, bg.origin_box.y, info_);
}

void LitehtmlContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, width_, 0x7FFF);
}

// The size must agree with get_client_rect, or media queries would be judged against another
// viewport than the layout's. The resolution matches the 96 used in pt_to_px.
void LitehtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = width_;
    media.height = 0x7FFF;
    media.device_width = width_;
    media.device_height = 0x7FFF;
    media.color = 8;
    media.resolution = 96;
}

void LitehtmlContainer::get_language(litehtml::tstring& language,
                                     litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}

}  // namespace htmlpopup::bench
