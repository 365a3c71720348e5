// Real pixels of text runs where the small Tahoma bitmaps do not serve: on
// images with 1.25 to 3 device pixels per layout pixel (bold stays bold and is
// antialiased, widths stay what they are at one), in italic and bold italic at 8
// to 12 points (the ink stays inside the measured width, strokes hold together),
// and turned (0 degrees is unturned text, other angles show the whole run).
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <string>
#include <vector>

#include "QtCanvas.h"
#include "support/CanvasPixels.h"
#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

constexpr unsigned kRunFlags =
    TextFlag::Bottom | TextFlag::SingleLine | TextFlag::ExpandTabs | TextFlag::ExternalLeading;

struct Style {
    const char* Name;
    bool Bold, Italic, Underline, StrikeOut;
};
const Style kRegular{"regular", false, false, false, false};
const Style kBold{"bold", true, false, false, false};
const Style kItalic{"italic", false, true, false, false};
const Style kBoldItalic{"bold italic", true, true, false, false};
const Style kUnderline{"underline", false, false, true, false};
const Style kStrikeOut{"strike-out", false, false, false, true};

TFont MakeFont(const Style& style, int points = 8) {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Size = points;
    font.Color = clBlack;
    font.Style.Bold = style.Bold;
    font.Style.Italic = style.Italic;
    font.Style.Underline = style.Underline;
    font.Style.StrikeOut = style.StrikeOut;
    return font;
}

// A run drawn as the renderer draws it: into a rectangle whose bottom is the
// text bottom, on a white image of `ratio` device pixels per layout pixel.
QImage DrawRun(const std::string& text, const TFont& font, qreal ratio, const TRect& rect,
               std::optional<int> angle = std::nullopt, QSize size = QSize(300, 60)) {
    QImage image = WhiteImage(size.width(), size.height(), ratio);
    QtCanvas canvas(image);
    canvas.SetPixelsPerInch(96, 96);
    canvas.SetFont(font);
    canvas.SetBrushClear();
    if (angle) canvas.SelectTurnedFont(*angle);
    canvas.DrawRun(text, rect, kRunFlags);
    return image;
}

QImage DrawRun(const std::string& text, const TFont& font, qreal ratio) {
    return DrawRun(text, font, ratio, TRect{10, 10, 300, 40});
}

int MeasuredWidth(const std::string& text, const TFont& font, qreal ratio = 1) {
    QImage image = WhiteImage(10, 10, ratio);
    QtCanvas canvas(image);
    canvas.SetPixelsPerInch(96, 96);
    canvas.SetFont(font);
    return canvas.MeasureRun(text, kRunFlags).Width;
}

// How many pieces the pixels darker than mid-grey make, a pixel joined to the
// four that share an edge with it: a stroke that only touches at corners, as a
// one-pixel stroke sheared sideways does, is broken.
int DarkPieces(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int pieces = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!dark(x, y) || seen[static_cast<size_t>(y) * w + x]) continue;
            ++pieces;
            std::vector<QPoint> stack{QPoint(x, y)};
            seen[static_cast<size_t>(y) * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const int nx = p.x() + step.x(), ny = p.y() + step.y();
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !dark(nx, ny)) continue;
                    char& mark = seen[static_cast<size_t>(ny) * w + nx];
                    if (!mark) mark = 1, stack.emplace_back(nx, ny);
                }
            }
        }
    }
    return pieces;
}

class RunDrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

// The layout is made in layout pixels: whatever the device, a run measures the
// same, so a popup wraps and places its text the same on every screen.
TEST_F(RunDrawingTest, WidthsAndHeightsAreTheSameAtEveryDevicePixelRatio) {
    const std::vector<std::string> texts = {"More help on all tags", "italic", "a&b", "\tx",
                                            "Wolf"};
    for (const Style& style : {kRegular, kBold, kItalic, kBoldItalic, kUnderline}) {
        for (int points : {8, 10, 12}) {
            QImage one = WhiteImage(10, 10);
            QtCanvas reference(one);
            reference.SetFont(MakeFont(style, points));
            for (qreal ratio : {1.25, 1.5, 2.0, 3.0}) {
                QImage image = WhiteImage(10, 10, ratio);
                QtCanvas canvas(image);
                canvas.SetFont(MakeFont(style, points));
                for (const std::string& text : texts) {
                    SCOPED_TRACE(std::string(style.Name) + " " + std::to_string(points) + " pt " +
                                 text + " at " + std::to_string(ratio));
                    EXPECT_EQ(canvas.MeasureRun(text, kRunFlags),
                              reference.MeasureRun(text, kRunFlags));
                    EXPECT_EQ(canvas.TextWidth(text), reference.TextWidth(text));
                }
            }
        }
    }
}

TEST_F(RunDrawingTest, BoldStaysBoldAndIsAntialiasedAboveOneDevicePixelPerPixel) {
    const std::string text = "More help on all tags";
    for (qreal ratio : {1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage regular = DrawRun(text, MakeFont(kRegular), ratio);
        const QImage bold = DrawRun(text, MakeFont(kBold), ratio);
        EXPECT_GT(Darkness(bold), Darkness(regular) * 5 / 4);
        EXPECT_GT(InBetweenGreyLevels(bold), 8) << "antialiased, not two-tone";
        // As dark for its size as at one device pixel per pixel: not thin strokes
        // doubled up.
        const qreal perPixel = Darkness(bold) / (ratio * ratio);
        EXPECT_GT(perPixel, Darkness(DrawRun(text, MakeFont(kBold), 1)) * 0.7);
    }
}

// The ink of an italic run may lean past its last advance; the run's measured
// width takes that in, so the next run ("italicplain") starts after it.
TEST_F(RunDrawingTest, ItalicInkStaysInsideTheMeasuredWidth) {
    for (const Style& style : {kItalic, kBoldItalic}) {
        for (int points : {8, 10, 12}) {
            for (const std::string text : {"italic", "Wolf", "self", "WWW"}) {
                const TFont font = MakeFont(style, points);
                const int width = MeasuredWidth(text, font);
                for (qreal ratio : {1.0, 2.0}) {
                    SCOPED_TRACE(std::string(style.Name) + " " + std::to_string(points) + " pt " +
                                 text + " at " + std::to_string(ratio));
                    const QRect ink = InkBounds(DrawRun(text, font, ratio));
                    ASSERT_TRUE(ink.isValid());
                    EXPECT_LT(ink.right(), (10 + width) * ratio);
                    EXPECT_GE(ink.left(), 9 * ratio) << "nor before its start";
                }
            }
        }
    }
}

// The small sizes have no italic bitmaps: italic is drawn from the outlines,
// antialiased and whole, not as sheared one-pixel strokes that break apart.
TEST_F(RunDrawingTest, SmallItalicIsAntialiasedAndItsStrokesHoldTogether) {
    for (const Style& style : {kItalic, kBoldItalic}) {
        // Letters of upright and slanted stems: a thin diagonal stroke ("x") may
        // touch its next pixel at a corner only, however well it is drawn.
        for (const std::string letter : {"l", "I", "H", "m", "n", "E", "W", "A"}) {
            SCOPED_TRACE(std::string(style.Name) + " " + letter);
            const QImage image = DrawRun(letter, MakeFont(style), 1);
            EXPECT_EQ(DarkPieces(image), 1);
            EXPECT_GT(InBetweenGreyLevels(image), 2);
        }
    }
}

TEST_F(RunDrawingTest, BoldItalicIsDarkerThanItalic) {
    const std::string text = "Bold italic words";
    for (int points : {8, 10, 12}) {
        for (qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::to_string(points) + " pt at " + std::to_string(ratio));
            const long italic = Darkness(DrawRun(text, MakeFont(kItalic, points), ratio));
            const long boldItalic = Darkness(DrawRun(text, MakeFont(kBoldItalic, points), ratio));
            EXPECT_GT(boldItalic, italic * 5 / 4);
        }
    }
}

TEST_F(RunDrawingTest, UnderlineAndStrikeOutSpanTheRunAtEveryRatio) {
    const std::string text = "under";
    for (const Style& style : {kUnderline, kStrikeOut}) {
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(std::string(style.Name) + " at " + std::to_string(ratio));
            const int width = MeasuredWidth(text, MakeFont(style));
            const QImage plain = DrawRun(text, MakeFont(kRegular), ratio);
            const QImage decorated = DrawRun(text, MakeFont(style), ratio);
            // The line is the difference: one band, as wide as the run.
            QRect line;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x)
                    if (plain.pixel(x, y) != decorated.pixel(x, y)) line |= QRect(x, y, 1, 1);
            ASSERT_TRUE(line.isValid());
            EXPECT_NEAR(line.width(), width * ratio, ratio + 1);
            EXPECT_LE(line.height(), 2 * ratio);
        }
    }
}

TEST_F(RunDrawingTest, TurnedByWholeTurnsIsDrawnExactlyAsUnturned) {
    for (const Style& style : {kRegular, kBold, kItalic, kUnderline}) {
        for (qreal ratio : {1.0, 2.0}) {
            for (int angle : {0, 360, -360}) {
                SCOPED_TRACE(std::string(style.Name) + " at " + std::to_string(ratio) + ", " +
                             std::to_string(angle));
                const QImage unturned = DrawRun("zero plain", MakeFont(style), ratio);
                const QImage turned =
                    DrawRun("zero plain", MakeFont(style), ratio, TRect{10, 10, 300, 40}, angle);
                EXPECT_EQ(turned, unturned);
            }
        }
    }
}

// A turned run turns counter-clockwise about the top left of its text cell, as
// text in a turned font is placed, and shows whole: its ink covers the box the
// turned cell covers.
TEST_F(RunDrawingTest, TurnedRunsShowWholeAtAnyAngle) {
    const std::string text = "turned words";
    const TFont font = MakeFont(kRegular);
    const int width = MeasuredWidth(text, font);
    const TRect rect{150, 140, 400, 153};  // a line's run rectangle, text bottom 153
    QImage probe = WhiteImage(10, 10);
    QtCanvas canvas(probe);
    canvas.SetFont(font);
    const int cell = canvas.CurrentFont().CellHeight();
    const QPointF pivot(rect.Left, rect.Bottom - cell);
    const long unturned = Darkness(DrawRun(text, font, 2, rect, std::nullopt, QSize(300, 300)));
    for (int angle : {90, 45, 180, 270, -30, 135}) {
        SCOPED_TRACE(angle);
        const QImage image = DrawRun(text, font, 2, rect, angle, QSize(300, 300));
        const QRect ink = InkBounds(image);
        ASSERT_TRUE(ink.isValid()) << "visible";
        const QRectF turnedCell = QTransform()
                                      .translate(pivot.x(), pivot.y())
                                      .rotate(-angle)
                                      .mapRect(QRectF(0, 0, width, cell));
        const QRectF inkInLayoutPixels(ink.left() / 2.0, ink.top() / 2.0, ink.width() / 2.0,
                                       ink.height() / 2.0);
        EXPECT_TRUE(turnedCell.adjusted(-1, -1, 1, 1).contains(inkInLayoutPixels));
        EXPECT_GT(inkInLayoutPixels.width(), turnedCell.width() - cell - 2) << "the whole run";
        EXPECT_GT(inkInLayoutPixels.height(), turnedCell.height() - cell - 2) << "the whole run";
        EXPECT_GT(Darkness(image), unturned * 3 / 4) << "all its letters";
    }
    const QRect up = InkBounds(DrawRun(text, font, 1, rect, 90, QSize(300, 300)));
    EXPECT_GT(up.height(), 2 * up.width()) << "at 90 degrees the run stands up";
}

}  // namespace
}  // namespace htmlpopup
