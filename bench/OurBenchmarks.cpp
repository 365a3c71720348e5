// Our side of the comparison: RenderMarkup on the Qt canvas, called the way the
// popup window calls it: a paint draws the layout the window keeps into the
// window's pixels (and, for comparison, lays the text out anew as it draws); a
// hit test lays the text out on a scratch canvas of its own; a hover move tests
// the point against the kept anchor tests and repaints the anchor's rectangle
// from the kept layout. And the MeasureOnly layout of long texts with and without
// the canvas's cache of run widths. The demo's text translated into German and
// Japanese is laid out in the UTF-8 mode, with Qt's line breaks, as a popup with
// Utf8Text lays it out.
#include <benchmark/benchmark.h>

#include <QImage>
#include <vector>

#include "AnchorHitMap.h"
#include "BenchInputs.h"
#include "HTMLPictureCache.h"
#include "QtCanvas.h"
#include "QtLineBreaks.h"
#include "RecordedRendering.h"
#include "RenderMarkup.h"

namespace htmlpopup::bench {
namespace {

constexpr size_t k10KB = 10 * 1024;
constexpr size_t k100KB = 100 * 1024;

// A text of the demo popup and the mode it is laid out in.
struct DemoText {
    std::string Markup;
    TextEncoding Encoding = TextEncoding::Windows1252;
};

DemoText Demo() {
    return DemoText{DemoMarkup(), TextEncoding::Windows1252};
}

DemoText Translated(Translation translation) {
    return DemoText{TranslatedDemoMarkup(translation), TextEncoding::Utf8};
}

// The values the popup window passes when it paints the demo popup, with the
// picture container that holds "INFO".
RenderMarkupParams WindowParams(const DemoPictures& pictures, THTMLPictureCache& cache,
                                TextEncoding encoding = TextEncoding::Windows1252) {
    static const QtLineBreaks lineBreaks;
    RenderMarkupParams params;
    params.Encoding = encoding;
    params.LineBreaks = &lineBreaks;
    params.Rect = DemoTextRect();
    params.FocusAnchor = -1;
    params.HoverAnchor = -1;
    params.ShadowOffset = 1;
    params.BlinkOn = true;
    params.Hover = true;
    params.WordWrap = true;
    params.AnchorColor = clBlue;
    params.ShadowColor = clGray;
    params.PictureCache = &cache;
    params.PictureContainer = pictures.Container.get();
    return params;
}

RenderMarkupParams HitTestParams(RenderMarkupParams params, int x, int y) {
    params.X = x;
    params.Y = y;
    params.HitTestOnly = true;
    params.BlinkOn = false;
    params.Hover = false;
    return params;
}

// The window's hit test: a scratch canvas at the window's resolution in its font.
bool WindowHitTest(const std::string& text, const RenderMarkupParams& params,
                   RenderMarkupOutputs& outputs) {
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QtCanvas canvas(scratch);
    canvas.SetPixelsPerInch(96, 96);
    canvas.SetFont(DemoFont());
    return RenderMarkup(canvas, text, params, outputs);
}

// A point in the middle of the points of the text rectangle that hit the anchor.
std::pair<int, int> DemoAnchorPoint(const DemoText& demo) {
    DemoPictures pictures;
    THTMLPictureCache cache;
    const RenderMarkupParams base = WindowParams(pictures, cache, demo.Encoding);
    std::vector<std::pair<int, int>> hits;
    for (int y = base.Rect.Top; y < base.Rect.Bottom; ++y) {
        for (int x = base.Rect.Left; x < base.Rect.Right; x += 2) {
            RenderMarkupOutputs outputs;
            if (WindowHitTest(demo.Markup, HitTestParams(base, x, y), outputs))
                hits.push_back({x, y});
        }
    }
    return hits.empty() ? std::pair<int, int>{-1, -1} : hits[hits.size() / 2];
}

// The hit test as the issue states it: RenderMarkup with HitTestOnly on a canvas
// that stays (as Qt's document stays); with `scratchCanvas`, a canvas made for
// every call, as the popup window makes one for every mouse movement.
void DemoHitTest(benchmark::State& state, bool scratchCanvas, const DemoText& demo) {
    DemoPictures pictures;
    THTMLPictureCache cache;
    const auto [x, y] = DemoAnchorPoint(demo);
    const RenderMarkupParams params =
        HitTestParams(WindowParams(pictures, cache, demo.Encoding), x, y);
    const std::string& text = demo.Markup;
    RenderMarkupOutputs check;
    if (!WindowHitTest(text, params, check) || check.AnchorAtPoint.empty()) {
        state.SkipWithError("the point is on no anchor");
        return;
    }
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QtCanvas canvas(scratch);
    canvas.SetPixelsPerInch(96, 96);
    for (auto _ : state) {
        RenderMarkupOutputs outputs;
        if (scratchCanvas) {
            benchmark::DoNotOptimize(WindowHitTest(text, params, outputs));
        } else {
            canvas.SetFont(DemoFont());
            benchmark::DoNotOptimize(RenderMarkup(canvas, text, params, outputs));
        }
    }
    state.counters["x"] = x;
    state.counters["y"] = y;
}

QImage DemoImage(qreal ratio) {
    const int side = static_cast<int>(kDemoPopupSize * ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

RecordedRendering DemoLayout(QImage& image, const std::string& text,
                             const RenderMarkupParams& params) {
    QtCanvas canvas(image);
    canvas.SetPixelsPerInch(96, 96);
    canvas.SetFont(DemoFont());
    return RecordedRendering::Record(canvas, text, params);
}

// On a screen with `ratio` device pixels per layout pixel: above 1 the bold text
// is drawn from outlines and the icon from its larger entry. `kept`: drawn from
// the layout the window keeps; else laid out anew while drawn.
void DemoPaint(benchmark::State& state, qreal ratio, bool kept, const DemoText& demo) {
    DemoPictures pictures;
    THTMLPictureCache cache;
    const RenderMarkupParams params = WindowParams(pictures, cache, demo.Encoding);
    const std::string& text = demo.Markup;
    QImage image = DemoImage(ratio);
    const RecordedRendering layout = DemoLayout(image, text, params);
    for (auto _ : state) {
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(96, 96);
        canvas.SetFont(DemoFont());
        if (kept) {
            layout.Draw(canvas);
        } else {
            RenderMarkupOutputs outputs;
            RenderMarkup(canvas, text, params, outputs);
        }
    }
    benchmark::DoNotOptimize(image.constBits());
}

// The mouse moving onto the anchor and off it again, one move per iteration: the
// hit test at the point, then the anchor's rectangle repainted, underlined or
// plain, from the layout kept for that state, as the window's paint event does.
void DemoHover(benchmark::State& state) {
    DemoPictures pictures;
    THTMLPictureCache cache;
    const DemoText demo = Demo();
    const RenderMarkupParams params = WindowParams(pictures, cache, demo.Encoding);
    const auto [x, y] = DemoAnchorPoint(demo);
    QImage image = DemoImage(1);
    RenderMarkupParams hovered = params;
    hovered.HoverAnchor = 1;
    const RecordedRendering layouts[] = {DemoLayout(image, demo.Markup, params),
                                         DemoLayout(image, demo.Markup, hovered)};
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QtCanvas measuring(scratch);
    measuring.SetPixelsPerInch(96, 96);
    measuring.SetFont(DemoFont());
    const AnchorHitMap hits =
        AnchorHitMap::Record(measuring, demo.Markup, HitTestParams(params, 0, 0));
    bool onAnchor = false;
    TRect area;  // the anchor's, entered and left
    for (auto _ : state) {
        onAnchor = !onAnchor;
        RenderMarkupOutputs outputs;
        const bool hit = hits.HitTest(onAnchor ? x : 0, onAnchor ? y : 0, outputs).value_or(false);
        if (hit != onAnchor) {
            state.SkipWithError("the hit test found no anchor at the anchor's point");
            break;
        }
        if (hit) area = outputs.AnchorRectAtPoint;
        QPainter painter(&image);
        painter.setClipRect(area.Left, area.Top, area.Width(), area.Height());
        QtCanvas canvas(painter);
        canvas.SetPixelsPerInch(96, 96);
        canvas.SetFont(DemoFont());
        layouts[onAnchor ? 1 : 0].Draw(canvas, &area);
    }
    state.counters["area_width"] = area.Width();
    state.counters["area_height"] = area.Height();
    benchmark::DoNotOptimize(image.constBits());
}

void Layout(benchmark::State& state, size_t bytes, bool widthCache) {
    DemoPictures pictures;
    THTMLPictureCache cache;
    RenderMarkupParams params = WindowParams(pictures, cache);
    params.Rect = TRect{0, 0, kLongTextWidth, 1000};
    params.MeasureOnly = true;
    const std::string text = RepeatedMarkup(bytes);
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QtCanvas canvas(scratch);
    canvas.SetPixelsPerInch(96, 96);
    canvas.SetWidthCacheEnabled(widthCache);
    RenderMarkupOutputs outputs;
    for (auto _ : state) {
        canvas.SetFont(DemoFont());
        outputs = RenderMarkupOutputs();
        RenderMarkup(canvas, text, params, outputs);
    }
    state.counters["height_px"] = outputs.TotalHeight;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(DemoHitTest, kept, false, Demo())->Name("Demo.HitTest/Ours");
BENCHMARK_CAPTURE(DemoHitTest, scratch, true, Demo())->Name("Demo.HitTest/OursScratchCanvas");
BENCHMARK_CAPTURE(DemoPaint, ratio1, 1.0, true, Demo())->Name("Demo.Paint/Ours");
BENCHMARK_CAPTURE(DemoPaint, ratio2, 2.0, true, Demo())->Name("Demo.Paint/OursAtRatio2");
BENCHMARK_CAPTURE(DemoPaint, laid_out, 1.0, false, Demo())->Name("Demo.Paint/OursLayingOut");
BENCHMARK_CAPTURE(DemoPaint, laid_out_ratio2, 2.0, false, Demo())
    ->Name("Demo.Paint/OursLayingOutAtRatio2");
BENCHMARK(DemoHover)->Name("Demo.Hover/Ours");
BENCHMARK_CAPTURE(DemoHitTest, german, false, Translated(Translation::German))
    ->Name("DemoGerman.HitTest/Ours");
BENCHMARK_CAPTURE(DemoPaint, german, 1.0, true, Translated(Translation::German))
    ->Name("DemoGerman.Paint/Ours");
BENCHMARK_CAPTURE(DemoHitTest, japanese, false, Translated(Translation::Japanese))
    ->Name("DemoJapanese.HitTest/Ours");
BENCHMARK_CAPTURE(DemoPaint, japanese, 1.0, true, Translated(Translation::Japanese))
    ->Name("DemoJapanese.Paint/Ours");
BENCHMARK_CAPTURE(Layout, 10KB, k10KB, true)->Name("Layout.10KB/Ours");
BENCHMARK_CAPTURE(Layout, 10KB_no_cache, k10KB, false)->Name("Layout.10KB/OursNoWidthCache");
BENCHMARK_CAPTURE(Layout, 100KB, k100KB, true)->Name("Layout.100KB/Ours");
BENCHMARK_CAPTURE(Layout, 100KB_no_cache, k100KB, false)->Name("Layout.100KB/OursNoWidthCache");

}  // namespace
}  // namespace htmlpopup::bench
