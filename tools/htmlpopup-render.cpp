// htmlpopup-render: renders a text in the popup's markup and reports what the
// rendering gives back, for checking layouts by hand and from tests.
//
//   htmlpopup-render [OPTIONS] [FILE]      (htmlpopup-render --help lists them)
//
// The text is read as Windows-1252 bytes (as UTF-8 with --utf8) from FILE, or
// from standard input when FILE is missing or "-"; the reports give its texts
// as UTF-8. The last line printed is one JSON object with the
// result and the outputs; with --trace every drawing operation comes first, one
// JSON line each. Bad options and unreadable files print one line on standard
// error and exit with 2.
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FixedMetricsCanvas.h"
#include "QtCanvas.h"
#include "QtLineBreaks.h"
#include "RenderMarkup.h"
#include "SystemColors.h"
#include "render/JsonText.h"
#include "render/RenderOptions.h"
#include "render/RenderSources.h"
#include "render/TracingCanvas.h"

namespace htmlpopup {
namespace {

constexpr int kFailure = 2;
constexpr int kImageMargin = 8;
constexpr int kMaxImageSide = 16384;

int Fail(const std::string& message) {
    std::string line = message;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    std::cerr << "htmlpopup-render: " << line << '\n';
    return kFailure;
}

bool ReadInput(const std::string& path, std::string& text) {
    if (path.empty() || path == "-") {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        text = buffer.str();
        return !std::cin.bad();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Qt's notes go to standard error as usual, except the one about a missing
// XDG_RUNTIME_DIR, which says nothing about the rendering and would break the
// tool's promise of a single line on failure.
void ReportQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    std::cerr << message.toLocal8Bit().constData() << '\n';
}

// Offscreen when there is no display to connect to, so the tool runs anywhere.
void ChoosePlatform() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

TSize ImageSize(const RenderOptions& options) {
    if (options.ImageSize) return *options.ImageSize;
    return TSize{std::max(1, options.Params.Rect.Right + kImageMargin),
                 std::max(1, options.Params.Rect.Bottom + kImageMargin)};
}

TSize DeviceSize(TSize size, double ratio) {
    return TSize{static_cast<int>(std::ceil(size.Width * ratio)),
                 static_cast<int>(std::ceil(size.Height * ratio))};
}

std::string OutputsJson(bool result, const RenderMarkupOutputs& out, TextEncoding encoding) {
    return "{\"result\":" + std::string(result ? "true" : "false") +
           ",\"anchorAtPoint\":" + JsonString(out.AnchorAtPoint, encoding) +
           ",\"anchorIndexAtPoint\":" + std::to_string(out.AnchorIndexAtPoint) +
           ",\"anchorRectAtPoint\":" + JsonRect(out.AnchorRectAtPoint) +
           ",\"anchorCount\":" + std::to_string(out.AnchorCount) +
           ",\"maxLineWidth\":" + std::to_string(out.MaxLineWidth) +
           ",\"totalHeight\":" + std::to_string(out.TotalHeight) +
           ",\"plainText\":" + JsonString(out.PlainText, encoding) +
           ",\"focusAnchorTarget\":" + JsonString(out.FocusAnchorTarget, encoding) + "}";
}

// Lays out and draws on the chosen canvas; the image receives the pixels.
bool Render(const RenderOptions& options, const RenderMarkupParams& params, const std::string& text,
            QImage& image, RenderMarkupOutputs& outputs) {
    std::unique_ptr<Canvas> measuring;
    std::unique_ptr<QtCanvas> mirror;
    const int ppi = options.PixelsPerInch;
    if (options.FixedMetrics) {
        auto fixed = std::make_unique<FixedMetricsCanvas>();
        if (ppi > 0) fixed->SetPixelsPerInch(ppi);
        measuring = std::move(fixed);
        if (!options.PngPath.empty()) mirror = std::make_unique<QtCanvas>(image);
    } else {
        auto qt = std::make_unique<QtCanvas>(image);
        qt->SetPixelsPerInch(ppi, ppi);
        measuring = std::move(qt);
    }
    if (mirror && ppi > 0) mirror->SetPixelsPerInch(ppi, ppi);
    TracingCanvas canvas(*measuring, options.Trace ? &std::cout : nullptr, mirror.get());
    canvas.SetFont(options.Font);
    canvas.SetBrushColor(options.Background);
    return RenderMarkup(canvas, text, params, outputs);
}

int Run(const std::vector<std::string>& arguments, char* program) {
    const ParsedOptions parsed = ParseRenderOptions(arguments);
    if (!parsed.Error.empty()) return Fail(parsed.Error);
    const RenderOptions& options = parsed.Options;
    if (options.Help) {
        std::cout << RenderUsage();
        return 0;
    }
    std::string text;
    if (!ReadInput(options.InputPath, text)) return Fail("cannot read " + options.InputPath);
    const bool writeImage = !options.PngPath.empty();
    const TSize size = writeImage ? ImageSize(options) : TSize{1, 1};
    const TSize devicePixels = DeviceSize(size, options.DevicePixelRatio);
    if (devicePixels.Width > kMaxImageSide || devicePixels.Height > kMaxImageSide) {
        return Fail("image too large; give --size W,H");
    }

    ChoosePlatform();
    qInstallMessageHandler(ReportQtMessage);
    // Qt sees no arguments of ours: options such as -platform stay the tool's.
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    RenderSources sources;
    if (const std::string error = sources.Load(options); !error.empty()) return Fail(error);
    RenderMarkupParams params = options.Params;
    sources.Attach(params);
    const QtLineBreaks lineBreaks;
    params.LineBreaks = &lineBreaks;

    // The canvas draws in layout pixels; the image has R device pixels for each.
    QImage image(devicePixels.Width, devicePixels.Height, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(options.DevicePixelRatio);
    image.fill(ToQColor(options.Background));
    RenderMarkupOutputs outputs;
    const bool result = Render(options, params, text, image, outputs);
    std::cout << OutputsJson(result, outputs, params.Encoding) << std::endl;
    if (writeImage && !image.save(QString::fromLocal8Bit(options.PngPath.c_str()), "PNG")) {
        return Fail("cannot write " + options.PngPath);
    }
    return 0;
}

}  // namespace
}  // namespace htmlpopup

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return htmlpopup::Run(arguments, argv[0]);
}
