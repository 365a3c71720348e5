// Markup through RenderMarkup on the fixed-metrics canvas, with every option and
// every image source drawn from the input: the first 15 bytes choose the options
// (see Options below), the rest is the marked-up text, Windows-1252 or UTF-8
// (with or without Qt's Unicode line breaks) as the last option byte says. Byte values at the ends
// of their range put the rectangle, the point, the shadow offset and the image scale at the ends of
// what they can be. Besides the sanitizers' findings it checks what every rendering promises: the
// canvas leaves with the font, brush and text encoding it came with, and only a hit test can find
// the point on an anchor.
//
// Four bits of the last option byte choose the second mode: the same rendering on the Qt canvas
// over an image, and the text as an htmlpopup::Popup's, whose size hint is asked for and whose view
// paints it at device pixel ratio 1 or 2.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "ClampedMath.h"
#include "FixedMetricsCanvas.h"
#include "FuzzInput.h"
#include "Popup.h"
#include "PopupWindow.h"
#include "QtCanvas.h"
#include "QtLineBreaks.h"
#include "RenderMarkup.h"
#include "renderer/FakeSources.h"

namespace htmlpopup::fuzz {
namespace {

using fakes::FakeIconSource;
using fakes::FakeImageList;
using fakes::FakePicture;
using fakes::FakePictureCache;
using fakes::FakePictureContainer;

// A coordinate or offset: the byte itself, or, for the eight values at either
// end, a number that far from the end of int.
int Extreme(std::int8_t value, int small) {
    if (value >= 120) return INT_MAX - (127 - value);
    if (value <= -121) return INT_MIN + (value + 128);
    return small;
}

// A scale factor: the byte in 32nds, or a factor no image can be stretched by.
double Scale(std::uint8_t value) {
    if (value == 255) return 1e300;
    if (value == 254) return -1e300;
    if (value == 253) return std::numeric_limits<double>::quiet_NaN();
    return value / 32.0;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_markup: %s\n", what);
    std::abort();
}

struct Sources {
    FakeImageList Images{3, 16, 16};
    FakeIconSource Icons;
    FakePictureContainer Container;
    FakePictureCache Cache;

    Sources() {
        Container.Add("INFO", 32, 32, 0x111);
        Container.Add("2", 5, 7, 0x222);
        FakePicture& animated = Container.Add("ANIM", 20, 10, 0x333);
        animated.Frames = 3;
        animated.OffsetX = 4;
        animated.OffsetY = 2;
        animated.LayoutWidth = 24;
        animated.LayoutHeight = 12;
        Container.Add("HUGE", 4000, 3, 0x444).Stretch = false;
        // A location loads a picture whose size comes from the reference, or
        // nothing: both happen to real locations.
        Cache.Loader = [](FakePicture& picture, const std::string& reference) {
            if (reference.size() % 3 != 0)
                picture.SetImage(static_cast<int>(reference.size() % 40),
                                 static_cast<int>(reference.size() % 17));
        };
    }
};

// The application the second mode's widgets need, made once.
void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "fuzz_markup";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The text as a popup's: its size hint at the maximum width, and its view's
// painting at `ratio`. One popup takes every text, as a long-lived one does.
void ThroughPopup(const std::string& text, int maximumWidth, qreal ratio) {
    EnsureApplication();
    static Popup& popup = *new Popup;
    popup.setMaximumWidth(maximumWidth);
    popup.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    const QSize hint = popup.sizeHint();
    Require(hint.width() > 0 && hint.height() > 0, "a popup without size");
    PopupWindow* window = qobject_cast<PopupWindow*>(QWidget::find(popup.windowHandle()->winId()));
    Require(window != nullptr, "a popup without its window");
    PopupView& view = window->View();
    view.SetSize(hint.boundedTo(QSize(512, 512)));
    QImage image(view.Size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    view.Paint(painter, QRect(QPoint(0, 0), view.Size()));
    view.MouseMoved(QPoint(hint.width() / 2, 8));
    view.PlainText();
}

}  // namespace
}  // namespace htmlpopup::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace htmlpopup;
    fuzz::FuzzInput input(data, size);
    fuzz::Sources sources;

    // Options: 15 bytes.
    const std::uint8_t flags = input.Byte();
    const std::uint8_t present = input.Byte();
    RenderMarkupParams params;
    params.HitTestOnly = input.Bit(flags, 0);
    params.MeasureOnly = input.Bit(flags, 1);
    params.ScaleImages = input.Bit(flags, 2);
    params.IgnoreTextColors = input.Bit(flags, 3);
    params.BlinkOn = input.Bit(flags, 4);
    params.Hover = input.Bit(flags, 5);
    params.WordWrap = !input.Bit(flags, 6);
    const bool brushClear = input.Bit(flags, 7);
    params.Images = input.Bit(present, 0) ? &sources.Images : nullptr;
    params.FileIcons = input.Bit(present, 1) ? &sources.Icons : nullptr;
    params.PictureContainer = input.Bit(present, 2) ? &sources.Container : nullptr;
    params.PictureCache = input.Bit(present, 3) ? &sources.Cache : nullptr;
    params.AnchorColor = input.Bit(present, 4) ? clNone : clBlue;
    params.HoverBackColor = input.Bit(present, 5) ? clYellow : clNone;
    params.HoverFontColor = input.Bit(present, 6) ? clRed : clNone;
    params.ShadowColor = input.Bit(present, 7) ? clHighlight : clGray;
    const std::int8_t leftByte = input.SignedByte();
    const std::int8_t topByte = input.SignedByte();
    const int left = fuzz::Extreme(leftByte, leftByte);
    const int top = fuzz::Extreme(topByte, topByte);
    const std::int8_t widthByte = input.SignedByte();
    const std::int8_t heightByte = input.SignedByte();
    params.Rect =
        TRect{left, top, ClampAdd(left, fuzz::Extreme(widthByte, std::uint8_t(widthByte) * 2)),
              ClampAdd(top, fuzz::Extreme(heightByte, std::uint8_t(heightByte) * 2))};
    const std::int8_t xByte = input.SignedByte();
    const std::int8_t yByte = input.SignedByte();
    params.X = ClampAdd(left, fuzz::Extreme(xByte, xByte * 2));
    params.Y = ClampAdd(top, fuzz::Extreme(yByte, yByte * 2));
    params.FocusAnchor = input.SignedByte() % 8;
    params.HoverAnchor = input.SignedByte() % 8;
    const std::int8_t shadowByte = input.SignedByte();
    params.ShadowOffset = fuzz::Extreme(shadowByte, shadowByte % 8);
    params.ImageScale = fuzz::Scale(input.Byte());
    const std::uint8_t fontByte = input.Byte();
    const std::uint8_t ppiByte = input.Byte();
    const std::uint8_t modeByte = input.Byte();
    const QtLineBreaks lineBreaks;
    if (input.Bit(modeByte, 0)) params.Encoding = TextEncoding::Utf8;
    if (input.Bit(modeByte, 1)) params.LineBreaks = &lineBreaks;

    // One input in sixteen: the Qt canvas costs many times the fixed metrics.
    const bool qtMode = (modeByte & 0xE8) == 0xE8;
    if (qtMode) fuzz::EnsureApplication();
    FixedMetricsCanvas fixed(ppiByte % 4 == 0 ? 96 : 48 + ppiByte % 200);
    // A device of a screen's size: page backgrounds tile only what it shows.
    fixed.SetDeviceArea(TRect{-2048, -2048, 2048, 2048});
    QImage device(qtMode ? 256 : 1, qtMode ? 256 : 1, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(input.Bit(modeByte, 4) ? 2 : 1);
    std::unique_ptr<QtCanvas> onQt;
    if (qtMode) {
        onQt = std::make_unique<QtCanvas>(device);
        onQt->SetPixelsPerInch(fixed.PixelsPerInchX(), fixed.PixelsPerInchY());
    }
    Canvas& canvas = qtMode ? static_cast<Canvas&>(*onQt) : fixed;
    TFont font;
    font.Size = static_cast<std::int8_t>(fontByte) % 40;
    font.Style.Bold = (ppiByte & 0x80) != 0;
    font.Style.Italic = (ppiByte & 0x40) != 0;
    font.Color = (fontByte & 1) != 0 ? clWindowText : 0x123456;
    canvas.SetFont(font);
    canvas.SetBrushColor(clInfoBk);
    if (brushClear) canvas.SetBrushClear();

    const std::string text = input.RestAsString();
    const TFont entryFont = canvas.Font();
    const TextEncoding entryEncoding =
        input.Bit(modeByte, 2) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    canvas.SetEncoding(entryEncoding);
    RenderMarkupOutputs outputs;
    const bool result = RenderMarkup(canvas, text, params, outputs);

    fuzz::Require(canvas.Font() == entryFont, "the canvas font was not restored");
    fuzz::Require(canvas.Encoding() == entryEncoding, "the canvas encoding was not restored");
    fuzz::Require(canvas.BrushClear() == brushClear, "the brush style was not restored");
    fuzz::Require(brushClear || canvas.BrushColor() == clInfoBk, "the brush was not restored");
    fuzz::Require(params.HitTestOnly || !result, "a drawing pass reported an anchor");
    fuzz::Require(outputs.TotalHeight != 0, "a rendering without height");
    if (qtMode) {
        onQt.reset();
        fuzz::ThroughPopup(text, std::uint8_t(widthByte) * 4, device.devicePixelRatio());
    }
    return 0;
}
