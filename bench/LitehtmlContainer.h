// The smallest litehtml document_container that lays out and draws the benchmark's
// HTML like the other peers: fonts are Qt fonts measured with QFontMetrics (the
// demo face by default), drawing goes to the QPainter passed as litehtml's device
// handle, the one image "info" is the demo's picture, and a master style sheet
// gives the few HTML elements the texts use their usual look.
#pragma once

#include <litehtml/litehtml.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>

class QPainter;

namespace htmlpopup::bench {

class LitehtmlContainer : public litehtml::document_container {
public:
    LitehtmlContainer(const QFont& defaultFont, const QImage& info, int width);
    virtual ~LitehtmlContainer() = default;

    // The master style sheet every document of the benchmark starts from.
    static const char* MasterCss();

    // The target of the anchor that the mouse over (x, y) would be over; empty
    // when none.
    static std::string AnchorAt(litehtml::document& document, int x, int y);

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&,
                      bool) override {}
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool,
                  bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font {
        QFont Face;
        QFontMetrics Metrics;
    };

    QFont defaultFont_;
    std::string defaultFamily_;
    QImage info_;
    int width_;
    const Font* FontOf(litehtml::uint_ptr handle) const;

    std::unordered_map<litehtml::uint_ptr, std::unique_ptr<Font>> fonts_;
    litehtml::uint_ptr lastHandle_ = 0;
};

}  // namespace htmlpopup::bench
