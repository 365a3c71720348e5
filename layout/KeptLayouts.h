// The popup window's text as laid out, kept for painting and hit tests: a
// LayoutResult for each hovered and focused anchor the window painted (the
// underline, the hover colours and the focus frame are part of what is drawn),
// and the anchor tests of the hit-test layout. The window forgets them whenever its text, font or a
// setting changes; a layout is also made anew for another text rectangle, and a painting for a
// canvas that starts from another resolution, font, brush or pen than the one it
// was recorded on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AnchorHitMap.h"
#include "Canvas.h"
#include "LayoutResult.h"
#include "RecordedDrawing.h"
#include "RenderMarkup.h"

namespace htmlpopup {

class KeptLayouts {
public:
    void Forget();

    // Draws what RenderMarkup(canvas, text, params, ...) draws, from the painting
    // kept for params' hovered anchor (laid out on `canvas` first when there is
    // none); with `area`, only what can change its pixels.
    void Paint(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
               const TRect* area);

    // The anchor tests kept for the text rectangle `rect`; `record` makes them when
    // there are none.
    const AnchorHitMap& Hits(const TRect& rect, const std::function<AnchorHitMap()>& record);

private:
    struct Painting {
        TRect Rect;
        bool Hover = false;
        int HoverAnchor = -1;  // -1 as well when no anchor is singled out
        int FocusAnchor = -1;
        int PixelsPerInchX = 0;
        int PixelsPerInchY = 0;
        DrawingState Start;
        LayoutResult Layout;
    };
    // Hovering over anchor after anchor keeps a few paintings, not one per anchor
    // of a long text.
    static constexpr size_t kMaxPaintings = 8;

    std::vector<Painting> paintings_;
    std::optional<AnchorHitMap> hits_;
    TRect hitsRect_;
};

}  // namespace htmlpopup
