// The Qt canvas given coordinates at the ends of int, as a layout in a huge
// rectangle or after a tab to the far right hands them on: each operation draws
// what the device can show of it, and nothing beyond (no rule listed pixel by
// pixel over four billion columns). The sanitized build halts on any overflow.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <functional>
#include <string>
#include <utility>

#include "QtCanvas.h"
#include "RenderMarkup.h"
#include "renderer/FakeSources.h"
#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
constexpr TRect kEverything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Whether every pixel of the image satisfies `expected(x, y, pixel)`.
::testing::AssertionResult EveryPixel(const QImage& image,
                                      const std::function<bool(int, int, QRgb)>& expected) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!expected(x, y, image.pixel(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << image.pixel(x, y);
    return ::testing::AssertionSuccess();
}

class QtCanvasLimitsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

TEST_F(QtCanvasLimitsTest, OperationsReachingTheEndsOfIntDrawWhatTheImageShows) {
    Bitmap red;
    red.Width = 2;
    red.Height = 2;
    red.Pixels.assign(4, 0xFFFF0000u);
    struct Case {
        const char* name;
        std::function<void(QtCanvas&)> draw;
        std::function<bool(int, int, QRgb)> expected;
    };
    const Case cases[] = {
        {"fill", [](QtCanvas& c) { c.FillRect(kEverything); },
         [](int, int, QRgb p) { return p == kRed; }},
        {"rectangle", [](QtCanvas& c) { c.Rectangle(kEverything); },
         [](int, int, QRgb p) { return p == kRed; }},
        {"clip and fill",
         [](QtCanvas& c) {
             c.SetClipRect(TRect{INT_MIN, 3, INT_MAX, INT_MAX});
             c.FillRect(kEverything);
         },
         [](int, int y, QRgb p) { return p == (y >= 3 ? kRed : kWhite); }},
        {"level lines both ways",
         [](QtCanvas& c) {
             c.MoveTo(INT_MIN, 5);
             c.LineTo(INT_MAX, 5);
             c.MoveTo(INT_MAX, 9);
             c.LineTo(INT_MIN, 9);
         },
         [](int, int y, QRgb p) { return p == (y == 5 || y == 9 ? kBlack : kWhite); }},
        {"upright line",
         [](QtCanvas& c) {
             c.MoveTo(7, INT_MAX);
             c.LineTo(7, INT_MIN);
         },
         [](int x, int, QRgb p) { return p == (x == 7 ? kBlack : kWhite); }},
        {"focus frame",
         [](QtCanvas& c) {
             c.DrawFocusRect(TRect{INT_MIN, 10, INT_MAX, INT_MAX});
         },
         [](int x, int y, QRgb p) { return p == (y == 10 && (x + y) % 2 == 0 ? kBlack : kWhite); }},
        {"stretched bitmap", [&red](QtCanvas& c) { c.DrawBitmap(kEverything, red, false); },
         [](int, int, QRgb p) { return p == kRed; }},
        {"run far away", [](QtCanvas& c) { c.DrawRun("far", kEverything, TextFlag::Bottom); },
         [](int, int, QRgb p) { return p == kWhite; }},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(24, 16);
        {
            QtCanvas canvas(image);
            canvas.SetBrushColor(clRed);
            canvas.SetPenColor(clBlack);
            c.draw(canvas);
        }
        EXPECT_TRUE(EveryPixel(image, c.expected)) << c.name;
    }
}

// Markup in a rectangle as wide as int counts: the paragraph background and the
// rule cross the whole image.
TEST_F(QtCanvasLimitsTest, ARuleAndABackgroundAsWideAsIntCrossTheImage) {
    QImage image = WhiteImage(32, 40);
    {
        QtCanvas canvas(image);
        canvas.SetBrushClear();
        RenderMarkupParams params;
        params.Rect = TRect{INT_MIN, 0, INT_MAX, INT_MAX};
        RenderMarkupOutputs outputs;
        RenderMarkup(canvas, "<P bgcolor=\"clred\">x</P><HR>", params, outputs);
    }
    EXPECT_TRUE(EveryPixel(image, [](int, int y, QRgb p) { return y != 0 || p == kRed; }));
    int ruleRows = 0;
    for (int y = 1; y < image.height(); ++y) {
        bool black = true;
        for (int x = 0; x < image.width(); ++x) black = black && image.pixel(x, y) == kBlack;
        ruleRows += black ? 1 : 0;
    }
    EXPECT_EQ(ruleRows, 1);
}

// A page background over a rectangle as large as int counts: every pixel of the
// image is tiled, and only the tiles it shows are drawn.
TEST_F(QtCanvasLimitsTest, APageBackgroundAsLargeAsIntTilesTheImage) {
    fakes::FakePictureContainer container;
    container.Add("TILE", 3, 3, 0xFF0000);
    QImage image = WhiteImage(24, 16);
    {
        QtCanvas canvas(image);
        RenderMarkupParams params;
        params.Rect = kEverything;
        params.PictureContainer = &container;
        RenderMarkupOutputs outputs;
        RenderMarkup(canvas, "<BODY background=\"TILE\">", params, outputs);
    }
    EXPECT_TRUE(EveryPixel(image, [](int, int, QRgb p) { return p == kRed; }));
}

// Angles are turns: 2147483647 degrees draw as 127, -2147483648 (what
// '<R a="-2147483648">' selects) as -128.
TEST_F(QtCanvasLimitsTest, AnglesAtTheEndsOfIntTurnLikeTheirRemainders) {
    const std::pair<int, int> sameTurns[] = {{INT_MAX, 127}, {INT_MIN, -128}};
    for (const auto& [huge, small] : sameTurns) {
        QImage images[2] = {WhiteImage(80, 80), WhiteImage(80, 80)};
        for (int i = 0; i < 2; ++i) {
            QtCanvas canvas(images[i]);
            TFont font;
            font.Color = clBlack;
            canvas.SetFont(font);
            canvas.SetBrushClear();
            canvas.SelectTurnedFont(i == 0 ? huge : small);
            canvas.DrawPlainText("Turned", TRect{40, 40, 80, 80});
        }
        EXPECT_FALSE(EveryPixel(images[0], [](int, int, QRgb p) { return p == kWhite; })) << huge;
        EXPECT_EQ(images[0], images[1]) << huge;
    }
}

}  // namespace
}  // namespace htmlpopup
