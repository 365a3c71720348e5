// Markup that names many pictures by location, as a text built from data a
// program does not control may. The layout of 60,000 images with distinct
// missing "FILE://" locations, in a folder that exists (three levels down, under
// /var/tmp, which unlike /tmp rarely changes) and in one that does not; and of
// 60,000 with distinct "http://" locations (never fetched); each with a new
// picture cache as a new popup window has. A missing file costs a look at every
// folder on its path, so the first figure grows with the depth of the folder. And
// a paint of 20 distinct locations of one 4000 x 4000 PNG, with what the cache
// holds of their decoded pixels afterwards (the counters "decoded_MiB" and
// "decoded_pictures", against the default budget of 256 MiB). And a paint of ten
// page backgrounds of a 2 x 2 picture over 800 x 600 pixels, 120,000 tiles each:
// ours, and the same tiles drawn one by one on the same canvas.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "HTMLPictureCache.h"
#include "PictureContainer.h"
#include "QtCanvas.h"
#include "RenderMarkup.h"

namespace htmlpopup::bench {
namespace {

constexpr int kManyImages = 60000;
constexpr int kLargeSide = 4000;
constexpr int kLargeLocations = 20;
constexpr double kMiB = 1024.0 * 1024.0;

// One image tag per location that `location(i)` gives.
template <class Location>
std::string ImageTags(int count, Location location) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "<IMG src=\"" + location(i) + "\">";
    return text;
}

// Renders the text into a 200 x 200 image with a new cache, laid out in a column
// tall enough for every image; only measures with `measureOnly`.
void RenderWithNewCache(const std::string& text, bool measureOnly, benchmark::State& state) {
    THTMLPictureCache cache;
    RenderMarkupParams params;
    params.Rect = TRect{0, 0, 200, 100000000};
    params.MeasureOnly = measureOnly;
    params.PictureCache = &cache;
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QtCanvas canvas(image);
    canvas.SetPixelsPerInch(96, 96);
    RenderMarkupOutputs outputs;
    RenderMarkup(canvas, text, params, outputs);
    state.counters["pictures"] = cache.Count();
    state.counters["decoded_MiB"] = static_cast<double>(cache.DecodedBytes()) / kMiB;
    state.counters["decoded_pictures"] = cache.DecodedCount();
}

enum class Place { ExistingFolder, MissingFolder, Web };

void ManyLocations(benchmark::State& state, Place place) {
    QTemporaryDir folder(QStringLiteral("/var/tmp/htmlpopup-bench-XXXXXX"));
    const std::string base =
        place == Place::ExistingFolder  ? "FILE://" + folder.path().toUpper().toStdString() + "/"
        : place == Place::MissingFolder ? std::string("FILE:///NO-SUCH-FOLDER/")
                                        : std::string("HTTP://EXAMPLE.INVALID/");
    const std::string text =
        ImageTags(kManyImages, [&](int i) { return base + "IMG" + std::to_string(i) + ".PNG"; });
    for (auto _ : state) RenderWithNewCache(text, true, state);
}

void LargeLocations(benchmark::State& state) {
    QTemporaryDir folder;
    QImage large(kLargeSide, kLargeSide, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    const QString path = folder.filePath("large.png");
    if (!large.save(path)) {
        state.SkipWithError("cannot write the PNG");
        return;
    }
    // The same file by 20 locations: "dir/large.png", "dir/./large.png", ...
    const std::string text = ImageTags(kLargeLocations, [&](int i) {
        std::string location = "FILE://" + folder.path().toUpper().toStdString();
        for (int dot = 0; dot < i; ++dot) location += "/.";
        return location + "/LARGE.PNG";
    });
    for (auto _ : state) RenderWithNewCache(text, false, state);
}

constexpr int kBackgrounds = 10;
const TRect kBackgroundArea{0, 0, 800, 600};

// A container with a 2 x 2 picture named "DOT".
std::unique_ptr<TPictureContainer> DotContainer() {
    auto container = std::make_unique<TPictureContainer>(nullptr);
    QImage dot(2, 2, QImage::Format_ARGB32);
    dot.fill(Qt::darkCyan);
    dot.setPixel(1, 1, qRgba(200, 30, 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    TPictureItem* item = container->Items().Add();
    item->Name = "DOT";
    item->Picture().LoadFromStream(&buffer);
    return container;
}

void TinyBackgrounds(benchmark::State& state) {
    const std::unique_ptr<TPictureContainer> container = DotContainer();
    std::string text;
    for (int i = 0; i < kBackgrounds; ++i) text += "<BODY background=\"DOT\">";
    RenderMarkupParams params;
    params.Rect = kBackgroundArea;
    params.PictureContainer = container.get();
    QImage image(kBackgroundArea.Right, kBackgroundArea.Bottom,
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(96, 96);
        RenderMarkupOutputs outputs;
        RenderMarkup(canvas, text, params, outputs);
    }
}

void TinyBackgroundsTileByTile(benchmark::State& state) {
    const std::unique_ptr<TPictureContainer> container = DotContainer();
    const Bitmap* dot = container->Items().Items(0).Picture().DecodedBitmap();
    if (dot == nullptr) {
        state.SkipWithError("cannot decode the picture");
        return;
    }
    QImage image(kBackgroundArea.Right, kBackgroundArea.Bottom,
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QtCanvas canvas(image);
        for (int i = 0; i < kBackgrounds; ++i) {
            canvas.SetClipRect(kBackgroundArea);
            for (int y = 0; y < kBackgroundArea.Bottom; y += dot->Height)
                for (int x = 0; x < kBackgroundArea.Right; x += dot->Width)
                    canvas.DrawBitmap(TRect{x, y, x + dot->Width, y + dot->Height}, *dot);
            canvas.ClearClip();
        }
    }
}

BENCHMARK_CAPTURE(ManyLocations, files, Place::ExistingFolder)
    ->Name("Pictures.MissingFiles60000/Ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLocations, folder, Place::MissingFolder)
    ->Name("Pictures.MissingFolder60000/Ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLocations, http, Place::Web)
    ->Name("Pictures.HttpLocations60000/Ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LargeLocations)
    ->Name("Pictures.Large20/Ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(TinyBackgrounds)->Name("Pictures.TinyBackgrounds10/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(TinyBackgroundsTileByTile)
    ->Name("Pictures.TinyBackgrounds10/TileByTile")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace htmlpopup::bench
