/*
 * Paints a popup's background in separate steps, a gradient of solid bands, a thin two-colour
 * frame and a thick raised border, and computes the rectangle left for the text. The functions
 * share no state except the canvas, whose pen and brush they change; DrawThinFrame puts its pen
 * settings back, while the shading and the border leave theirs changed.
 */
#include "PopupBackground.h"

#include <algorithm>

namespace htmlpopup {
namespace {

int Channel(TColor color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

// Each band is computed from the start colour rather than from the band before, so rounding errors
// do not add up. From red 0 to 100 in four steps the bands get 0, 25, 50 and 75; the end colour
// itself is not reached.
TColor BandColor(TColor start, double red, double green, double blue, int band) {
    const int r = Channel(start, 0) + RoundHalfEven(band * red);
    const int g = Channel(start, 8) + RoundHalfEven(band * green);
    const int b = Channel(start, 16) + RoundHalfEven(band * blue);
    return static_cast<TColor>(r + 256 * g + 65536 * b);
}

void Polyline(Canvas& canvas, int x0, int y0, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    canvas.LineTo(x2, y2);
}

}  // namespace

void DrawShading(Canvas& canvas, TSize size, TColor startColor, TColor endColor, bool horizontal,
                 int steps) {
    // At least one step is kept, as the divisions below need.
    const int n = std::clamp(steps, 1, MaxShadeSteps);
    const double red = double(Channel(endColor, 0) - Channel(startColor, 0)) / n;
    const double green = double(Channel(endColor, 8) - Channel(startColor, 8)) / n;
    const double blue = double(Channel(endColor, 16) - Channel(startColor, 16)) / n;
    const double bandSize = double(horizontal ? size.Width : size.Height) / n;
    // The extra pixel closes gaps left by rounding: 100 pixels in three bands start at 0, 33 and
    // 67, each 34 wide.
    const int extent = RoundHalfEven(bandSize) + 1;
    for (int band = 0; band < n; ++band) {
        canvas.SetPenColor(BandColor(startColor, red, green, blue, band));
        // Pen and brush match so that no outline shows around a band.
        canvas.SetBrushColor(canvas.PenColor());
        const int p = RoundHalfEven(band * bandSize);
        if (horizontal)
            canvas.Rectangle({p, 0, p + extent, size.Height});
        else
            canvas.Rectangle({0, p, size.Width, p + extent});
    }
}

void DrawThinFrame(Canvas& canvas, const TRect& rect, TColor light, TColor dark) {
    const TColor penColor = canvas.PenColor();
    const int penWidth = canvas.PenWidth();
    canvas.SetPenWidth(1);
    canvas.SetPenColor(light);
    Polyline(canvas, rect.Left, rect.Bottom - 2, rect.Left, rect.Top, rect.Right - 1, rect.Top);
    canvas.SetPenColor(dark);
    // Drawn second and carried one pixel above the top, so the top right corner takes the dark
    // colour.
    Polyline(canvas, rect.Left, rect.Bottom - 1, rect.Right - 1, rect.Bottom - 1, rect.Right - 1,
             rect.Top - 1);
    canvas.SetPenColor(penColor);
    canvas.SetPenWidth(penWidth);
}

void DrawFrameBand(Canvas& canvas, TSize size, int border) {
    const int w = size.Width;
    const int h = size.Height;
    const int b = border;
    canvas.SetBrushColor(clBtnFace);
    canvas.SetPenColor(clBtnFace);
    canvas.Rectangle({0, 0, w, b});
    canvas.Rectangle({w - b, 0, w, h});
    canvas.Rectangle({0, h - b, w, h});
    canvas.Rectangle({0, 0, b, h});
    // Outer edge raised: white on the left and top, grey on the right and bottom.
    canvas.SetPenColor(clWhite);
    canvas.MoveTo(0, h);
    canvas.LineTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.SetPenColor(clGray);
    // Continues from the point where the white line stopped, so no MoveTo may come between the
    // colour change and this call.
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    // Inner edge sunken: grey on the left and top, white on the right and bottom.
    canvas.MoveTo(b, h - b);
    canvas.LineTo(b, b);
    canvas.LineTo(w - b, b);
    canvas.SetPenColor(clWhite);
    canvas.LineTo(w - b, h - b);
    canvas.LineTo(b, h - b);
}

TRect TextRectangle(TSize size, int border) {
    const int b = border;
    // A 200 by 100 window with border 4 gives left 10, top 6, right 192 and bottom 88.
    return {b + 6, b + 2, size.Width - b - 4, size.Height - b - 8};
}

}  // namespace htmlpopup
