// Qt's own rich text on the same inputs: QTextDocument (what QLabel and the text
// widgets use) given the equivalent HTML, the demo font and the same width, asked
// the same questions: which anchor is at the point, draw into the same image, how
// tall is the long text. And the floor: the words of the text measured one by
// one with QFontMetrics, without any layout at all. The translated demo texts
// are given to it as HTML too.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <vector>

#include "BenchInputs.h"

namespace htmlpopup::bench {
namespace {

constexpr size_t k10KB = 10 * 1024;
constexpr size_t k100KB = 100 * 1024;

// A document that finds the demo's picture under its name, as our container does.
class PeerDocument : public QTextDocument {
public:
    explicit PeerDocument(const QImage& info, int width) : info_(info) {
        setDefaultFont(DemoQtFont());
        setDocumentMargin(0);
        setTextWidth(width);
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource && name.toString() == QLatin1String("info"))
            return info_;
        return QTextDocument::loadResource(type, name);
    }

private:
    QImage info_;
};

int DemoTextWidth() {
    const TRect rect = DemoTextRect();
    return rect.Right - rect.Left;
}

// Sets the text and lays it out, as a widget showing it would before anything else.
void LayOut(QTextDocument& document, const QString& html) {
    document.setHtml(html);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
}

// A point in the middle of the points of the text rectangle on the anchor.
QPointF DemoAnchorPoint(const QImage& info, const QString& html) {
    PeerDocument document(info, DemoTextWidth());
    LayOut(document, html);
    const TRect rect = DemoTextRect();
    std::vector<QPointF> hits;
    for (int y = 0; y < rect.Bottom - rect.Top; ++y)
        for (int x = 0; x < rect.Right - rect.Left; x += 2)
            if (!document.documentLayout()->anchorAt(QPointF(x, y)).isEmpty())
                hits.push_back(QPointF(x, y));
    return hits.empty() ? QPointF(-1, -1) : hits[hits.size() / 2];
}

// The bounding rectangle of the points of the text rectangle that find the
// anchor: the region a hover move over it repaints.
QRectF DemoAnchorArea(QTextDocument& document) {
    const TRect rect = DemoTextRect();
    QRectF area;
    for (int y = 0; y < rect.Bottom - rect.Top; ++y)
        for (int x = 0; x < rect.Right - rect.Left; ++x)
            if (!document.documentLayout()->anchorAt(QPointF(x, y)).isEmpty())
                area |= QRectF(x, y, 1, 1);
    return area;
}

void DemoHitTest(benchmark::State& state, const QString& html) {
    DemoPictures pictures;
    const QPointF point = DemoAnchorPoint(pictures.Info, html);
    PeerDocument document(pictures.Info, DemoTextWidth());
    LayOut(document, html);
    if (document.documentLayout()->anchorAt(point).isEmpty()) {
        state.SkipWithError("the point is on no anchor");
        return;
    }
    for (auto _ : state) {
        LayOut(document, html);
        benchmark::DoNotOptimize(document.documentLayout()->anchorAt(point));
    }
    state.counters["x"] = point.x();
    state.counters["y"] = point.y();
}

// `kept`: the document keeps its layout from paint to paint, as a QLabel's does;
// else the text is set (and laid out) for every paint.
void DemoPaint(benchmark::State& state, bool kept, const QString& html) {
    DemoPictures pictures;
    PeerDocument document(pictures.Info, DemoTextWidth());
    LayOut(document, html);
    const TRect rect = DemoTextRect();
    const QRectF clip(0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top);
    QImage image(kDemoPopupSize, kDemoPopupSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.translate(rect.Left, rect.Top);
        if (!kept) document.setHtml(html);
        document.drawContents(&painter, clip);
    }
    benchmark::DoNotOptimize(image.constBits());
}

// The mouse moving onto the anchor and off it again, one move per iteration: the
// anchor at the point, then the region of the anchor repainted (the rectangle
// our hover move repaints). The document is not changed: its anchors keep their
// look, which spares it the edit an underline on hover would take.
void DemoHover(benchmark::State& state) {
    DemoPictures pictures;
    const QPointF point = DemoAnchorPoint(pictures.Info, DemoHtml());
    PeerDocument document(pictures.Info, DemoTextWidth());
    LayOut(document, DemoHtml());
    const TRect rect = DemoTextRect();
    const QRectF anchor = DemoAnchorArea(document);
    QImage image(kDemoPopupSize, kDemoPopupSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    bool onAnchor = false;
    for (auto _ : state) {
        onAnchor = !onAnchor;
        const QString found = document.documentLayout()->anchorAt(onAnchor ? point : QPointF());
        if (found.isEmpty() == onAnchor) {
            state.SkipWithError("the point is on no anchor");
            break;
        }
        QPainter painter(&image);
        painter.translate(rect.Left, rect.Top);
        painter.setClipRect(anchor);
        document.drawContents(&painter, anchor);
    }
    state.counters["area_width"] = anchor.width();
    state.counters["area_height"] = anchor.height();
    benchmark::DoNotOptimize(image.constBits());
}

void Layout(benchmark::State& state, size_t bytes) {
    DemoPictures pictures;
    PeerDocument document(pictures.Info, kLongTextWidth);
    const QString html = RepeatedHtml(bytes);
    for (auto _ : state) LayOut(document, html);
    state.counters["height_px"] = document.size().height();
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * RepeatedMarkup(bytes).size()));
}

void MeasureWords(benchmark::State& state, const QStringList& words) {
    const QFontMetrics metrics(DemoQtFont());
    for (auto _ : state) {
        int total = 0;
        for (const QString& word : words) total += metrics.horizontalAdvance(word);
        benchmark::DoNotOptimize(total);
    }
    state.counters["words"] = words.size();
}

BENCHMARK_CAPTURE(DemoHitTest, demo, DemoHtml())->Name("Demo.HitTest/QTextDocument");
BENCHMARK_CAPTURE(MeasureWords, demo, DemoWords())->Name("Demo.HitTest/QFontMetricsWords");
BENCHMARK_CAPTURE(DemoPaint, set, false, DemoHtml())->Name("Demo.Paint/QTextDocument");
BENCHMARK_CAPTURE(DemoPaint, kept, true, DemoHtml())->Name("Demo.Paint/QTextDocumentKept");
BENCHMARK(DemoHover)->Name("Demo.Hover/QTextDocument");
BENCHMARK_CAPTURE(DemoHitTest, german, TranslatedDemoHtml(Translation::German))
    ->Name("DemoGerman.HitTest/QTextDocument");
BENCHMARK_CAPTURE(DemoPaint, german, false, TranslatedDemoHtml(Translation::German))
    ->Name("DemoGerman.Paint/QTextDocument");
BENCHMARK_CAPTURE(DemoHitTest, japanese, TranslatedDemoHtml(Translation::Japanese))
    ->Name("DemoJapanese.HitTest/QTextDocument");
BENCHMARK_CAPTURE(DemoPaint, japanese, false, TranslatedDemoHtml(Translation::Japanese))
    ->Name("DemoJapanese.Paint/QTextDocument");
BENCHMARK_CAPTURE(Layout, 10KB, k10KB)->Name("Layout.10KB/QTextDocument");
BENCHMARK_CAPTURE(MeasureWords, 10KB, RepeatedWords(k10KB))->Name("Layout.10KB/QFontMetricsWords");
BENCHMARK_CAPTURE(Layout, 100KB, k100KB)->Name("Layout.100KB/QTextDocument");
BENCHMARK_CAPTURE(MeasureWords, 100KB, RepeatedWords(k100KB))
    ->Name("Layout.100KB/QFontMetricsWords");

}  // namespace
}  // namespace htmlpopup::bench
