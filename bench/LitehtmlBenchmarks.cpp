// litehtml (Debian's liblitehtml-dev) as the second peer: every operation parses
// the HTML into a document and renders it at the width, as litehtml has no way to
// lay out without building the document first; the hit test then asks which
// anchor the mouse is over, the paint draws into the same image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "BenchInputs.h"
#include "LitehtmlContainer.h"

namespace htmlpopup::bench {
namespace {

constexpr size_t k10KB = 10 * 1024;
constexpr size_t k100KB = 100 * 1024;

// What one benchmark needs to lay out HTML. Pictures must be declared before Container, whose
// constructor reads Pictures.Info. Documents refer to Container and Context, so a Peer has to
// outlive the documents it lays out.
struct Peer {
    explicit Peer(int width) : Container(DemoQtFont(), Pictures.Info, width), Width(width) {
        // Loaded once here, so parsing the master style sheet stays out of the timed loops.
        Context.load_master_stylesheet(LitehtmlContainer::MasterCss());
    }

    // Parses and renders anew on each call. Positions, height and hit tests depend on render
    // having run.
    litehtml::document::ptr LayOut(const std::string& html) {
        litehtml::document::ptr document =
            litehtml::document::createFromUTF8(html.c_str(), &Container, &Context);
        document->render(Width);
        return document;
    }

    DemoPictures Pictures;
    LitehtmlContainer Container;
    litehtml::context Context;
    int Width;
};

int DemoTextWidth() {
    const TRect rect = DemoTextRect();
    return rect.Right - rect.Left;
}

// Tests every row and every second column of the text area and picks the middle hit in scan order,
// so the result is a point that did hit: of 41 hits, the one at index 20. Coordinates count from
// the text rectangle's corner, since the document is laid out at (0, 0). Without a hit it gives
// (-1, -1).
std::pair<int, int> DemoAnchorPoint(Peer& peer, const std::string& html) {
    litehtml::document::ptr document = peer.LayOut(html);
    const TRect rect = DemoTextRect();
    std::vector<std::pair<int, int>> hits;
    for (int y = 0; y < rect.Bottom - rect.Top; ++y)
        for (int x = 0; x < rect.Right - rect.Left; x += 2)
            if (!LitehtmlContainer::AnchorAt(*document, x, y).empty()) hits.push_back({x, y});
    return hits.empty() ? std::pair<int, int>{-1, -1} : hits[hits.size() / 2];
}

void DemoHitTest(benchmark::State& state) {
    Peer peer(DemoTextWidth());
    const std::string html = DemoHtml().toStdString();
    const auto [x, y] = DemoAnchorPoint(peer, html);
    // Checks the point on a fresh layout before timing, so that a miss is reported as an error
    // instead of being measured.
    if (LitehtmlContainer::AnchorAt(*peer.LayOut(html), x, y).empty()) {
        state.SkipWithError("the point is on no anchor");
        return;
    }
    for (auto _ : state) {
        litehtml::document::ptr document = peer.LayOut(html);
        benchmark::DoNotOptimize(LitehtmlContainer::AnchorAt(*document, x, y));
    }
    state.counters["x"] = x;
    state.counters["y"] = y;
}

void DemoPaint(benchmark::State& state) {
    Peer peer(DemoTextWidth());
    const std::string html = DemoHtml().toStdString();
    const TRect rect = DemoTextRect();
    const litehtml::position clip(0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top);
    QImage image(kDemoPopupSize, kDemoPopupSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        // Moves the origin to the text rectangle's corner, so the clip and the document both start
        // at (0, 0). The image is filled once before the loop, and later iterations paint over
        // earlier ones.
        painter.translate(rect.Left, rect.Top);
        painter.setClipRect(0, 0, clip.width, clip.height);
        litehtml::document::ptr document = peer.LayOut(html);
        // The device handle is the painter's address, which LitehtmlContainer turns back into a
        // QPainter pointer.
        document->draw(reinterpret_cast<litehtml::uint_ptr>(&painter), 0, 0, &clip);
    }
    benchmark::DoNotOptimize(image.constBits());
}

void Layout(benchmark::State& state, size_t bytes) {
    Peer peer(kLongTextWidth);
    const std::string html = RepeatedHtml(bytes).toStdString();
    int height = 0;
    for (auto _ : state) {
        litehtml::document::ptr document = peer.LayOut(html);
        height = document->height();
    }
    state.counters["height_px"] = height;
    // Counts the bytes of the markup with the same content, not those of the HTML, so the
    // throughput compares directly with that of our Layout benchmark.
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * RepeatedMarkup(bytes).size()));
}

// The part of the name before the slash equals that of our benchmark for the same operation.
BENCHMARK(DemoHitTest)->Name("Demo.HitTest/litehtml");
BENCHMARK(DemoPaint)->Name("Demo.Paint/litehtml");
BENCHMARK_CAPTURE(Layout, 10KB, k10KB)->Name("Layout.10KB/litehtml");
BENCHMARK_CAPTURE(Layout, 100KB, k100KB)->Name("Layout.100KB/litehtml");

}  // namespace
}  // namespace htmlpopup::bench
