// The Qt canvas on a widget, which measures itself in layout pixels while its
// painter ends in device pixels (these tests need the widget application the popup
// tests run in).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <string>

#include "QtCanvas.h"
#include "RenderMarkup.h"
#include "renderer/FakeSources.h"
#include "support/PopupTestSupport.h"

namespace htmlpopup {
namespace {

// At two device pixels per layout pixel a line across the widget, a
// focus frame around it and a page background still reach its far edges, and
// the clip box holds the whole widget.
class CanvasWidget : public QWidget {
public:
    std::function<void(QtCanvas&)> draw;
    TRect clipBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QtCanvas canvas(painter);
        clipBox = canvas.ClipBox();
        draw(canvas);
    }
};

TEST(QtCanvasOnWidgetTest, AtTwoDevicePixelsPerLayoutPixelDrawingReachesTheFarEdges) {
    EnsureWidgetApplication();
    fakes::FakePictureContainer container;
    container.Add("TILE", 3, 3, 0xFF0000);
    struct Case {
        const char* name;
        std::function<void(QtCanvas&)> draw;
        QPoint farDevicePixel;  // of an image 2 x (40 x 20)
    };
    const Case cases[] = {
        {"level line",
         [](QtCanvas& c) {
             c.MoveTo(0, 10);
             c.LineTo(40, 10);
         },
         QPoint(79, 21)},
        {"upright line",
         [](QtCanvas& c) {
             c.MoveTo(20, 0);
             c.LineTo(20, 20);
         },
         QPoint(41, 39)},
        {"focus frame",
         [](QtCanvas& c) {
             c.DrawFocusRect(TRect{0, 0, 40, 20});
         },
         QPoint(78, 39)},
        {"page background",
         [&container](QtCanvas& c) {
             RenderMarkupParams params;
             params.Rect = TRect{0, 0, 40, 20};
             params.PictureContainer = &container;
             RenderMarkupOutputs outputs;
             RenderMarkup(c, "<BODY background=\"TILE\">", params, outputs);
         },
         QPoint(79, 39)},
    };
    for (const Case& c : cases) {
        CanvasWidget widget;
        widget.resize(40, 20);
        widget.draw = c.draw;
        QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        widget.render(&image);
        EXPECT_NE(image.pixel(c.farDevicePixel), qRgb(255, 255, 255)) << c.name;
        const TRect& clip = widget.clipBox;
        EXPECT_TRUE(clip.Left <= 0 && clip.Top <= 0 && clip.Right >= 40 && clip.Bottom >= 20)
            << c.name << ": clip box " << clip.Left << "," << clip.Top << "," << clip.Right << ","
            << clip.Bottom;
    }
}

// A paint event that repaints part of a widget (the words of a hovered anchor)
// changes exactly the pixels inside that part, and each of them as a whole
// painting does: runs that only touch or cross its edges are drawn or left out
// without a pixel of difference, at one and two device pixels per layout pixel.
TEST(QtCanvasOnWidgetTest, RepaintingAPartGivesThePixelsOfAWholePainting) {
    EnsureWidgetApplication();
    const std::string markup =
        "Click <A href=\"x\">here</A> for a <I>slanted fjord</I>, <U>under</U> and "
        "<S>struck</S> words, <B>bold</B> ones<BR><R a=\"90\">turned</R> and on";
    CanvasWidget widget;
    widget.resize(160, 60);
    widget.draw = [&markup](QtCanvas& c) {
        c.SetBrushClear();
        RenderMarkupParams params;
        params.Rect = TRect{0, 0, 160, 60};
        RenderMarkupOutputs outputs;
        RenderMarkup(c, markup, params, outputs);
    };
    const QRect parts[] = {QRect(30, 0, 25, 14), QRect(0, 14, 41, 30), QRect(57, 3, 1, 40),
                           QRect(100, 20, 60, 40)};
    for (const qreal ratio : {1.0, 2.0}) {
        const auto blank = [ratio] {
            QImage image(static_cast<int>(160 * ratio), static_cast<int>(60 * ratio),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            return image;
        };
        QImage whole = blank();
        widget.render(&whole);
        for (const QRect& part : parts) {
            QImage partly = blank();
            widget.render(&partly, part.topLeft(), QRegion(part));
            const QRect inDevicePixels(part.topLeft() * ratio, part.size() * ratio);
            int differing = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb expected =
                        inDevicePixels.contains(x, y) ? whole.pixel(x, y) : qRgb(255, 255, 255);
                    differing += partly.pixel(x, y) != expected;
                }
            EXPECT_EQ(differing, 0) << "ratio " << ratio << ", part " << part.x() << "," << part.y()
                                    << " " << part.width() << "x" << part.height();
        }
    }
}

}  // namespace
}  // namespace htmlpopup
