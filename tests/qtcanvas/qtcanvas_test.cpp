// Real pixels of the Qt canvas: text runs as the platform's single-line text
// drawing places them, the pen, brush and focus-frame operations, system colours
// and the Windows-1252 conversion.
#include "QtCanvas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MeasuredRun.h"
#include "SystemColors.h"
#include "Windows1252Strings.h"
#include "support/CanvasPixels.h"
#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

// DrawRun and MeasureRun get the same flags throughout, so measured sizes can be compared with
// drawn pixels. NoPrefix is left out on purpose: a single "&" is then a prefix, and the one check
// that wants it literal adds the flag itself.
constexpr unsigned kRunFlags =
    TextFlag::Bottom | TextFlag::SingleLine | TextFlag::ExpandTabs | TextFlag::ExternalLeading;
const QRgb kWhite = qRgb(255, 255, 255);

// The size is 8 points, which at 96 pixels per inch is 8 * 96 / 72 = 10.67, rounded to 11 pixels.
// Tests that paint a reference picture themselves resolve this same font at 96.
TFont MakeFont(TColor color, const std::string& name = "MS Sans Serif", bool bold = false) {
    TFont font;
    font.Name = name;
    font.Size = 8;
    font.Color = color;
    font.Style.Bold = bold;
    return font;
}

// Leaves room for smoothed glyph edges: red blended with white keeps red at 255 while green and
// blue rise, so a pixel passes once the glyph covers a little more than half of it.
bool Reddish(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}
// The middle of the grey scale, so faint smoothed edges around black glyphs do not count as ink.
bool Dark(QRgb pixel) {
    return qGray(pixel) < 128;
}

class QtCanvasTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because fonts and the palette need an
    // application object.
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

// Draws the same run into a narrow and a wide rectangle and compares the part they share. Each
// canvas ends with its pass of the loop, before the images are read.
TEST_F(QtCanvasTest, RunIsDrawnInTheFontColourAndClippedToItsRectangle) {
    const std::string text = "Wide red words that run past the right edge";
    const TRect rect{10, 5, 80, 30};
    QImage clipped = WhiteImage(200, 40);
    QImage wide = WhiteImage(200, 40);
    for (QImage* image : {&clipped, &wide}) {
        QtCanvas canvas(*image);
        canvas.SetFont(MakeFont(clRed));
        canvas.SetBrushClear();
        canvas.DrawRun(text, image == &clipped ? rect : TRect{10, 5, 200, 30}, kRunFlags);
    }
    const QRect ink = InkBounds(clipped, NotWhite);
    ASSERT_TRUE(ink.isValid());
    // QRect takes a width and a height where TRect takes edges: 80 - 10 = 70 and 30 - 5 = 25.
    EXPECT_TRUE(QRect(10, 5, 70, 25).contains(ink));
    EXPECT_TRUE(InkBounds(clipped, Reddish).isValid());
    // Shows that the text really runs past column 80; otherwise the clipping checks would pass on
    // a run that was simply short.
    EXPECT_GT(InkBounds(wide, NotWhite).right(), 100);
    EXPECT_EQ(clipped.copy(10, 5, 70, 25), wide.copy(10, 5, 70, 25)) << "cut, not squeezed";
}

// The solid brush makes the text cell visible as a yellow box, whose place is then compared with
// the measured size; the clear brush leaves the glyphs alone on white, so their own extent can be
// checked.
TEST_F(QtCanvasTest, TextCellSitsOnTheRectangleBottomAndASolidBrushFillsIt) {
    const TRect rect{4, 2, 150, 40};
    QImage solid = WhiteImage(160, 50);
    QImage clear = WhiteImage(160, 50);
    TSize size;
    int cellHeight = 0;
    {
        QtCanvas canvas(solid);
        canvas.SetFont(MakeFont(clBlack));
        canvas.SetBrushColor(clYellow);
        canvas.DrawRun("Hg", rect, kRunFlags);
        size = canvas.MeasureRun("Hg", kRunFlags);
        cellHeight = canvas.CurrentFont().CellHeight();
        EXPECT_EQ(canvas.TextHeight("Hg"), size.Height);
    }
    {
        QtCanvas canvas(clear);
        canvas.SetFont(MakeFont(clBlack));
        canvas.SetBrushClear();
        canvas.DrawRun("Hg", rect, kRunFlags);
    }
    // The low limit on blue tells yellow from the white paper, which is just as high in red and
    // green.
    auto yellow = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60; };
    // The bounds enclose the whole cell although the glyphs cover part of it, since yellow still
    // shows along all four sides. The rectangle's bottom is exclusive, so the cell's last row is
    // 39.
    EXPECT_EQ(InkBounds(solid, yellow), QRect(4, 40 - cellHeight, size.Width, cellHeight));
    EXPECT_FALSE(InkBounds(clear, yellow).isValid());
    const QRect ink = InkBounds(clear, Dark);
    ASSERT_TRUE(ink.isValid());
    EXPECT_LE(ink.bottom(), 39);
    EXPECT_GE(ink.bottom(), 37) << "the descender of g reaches down to the cell's bottom";
    EXPECT_GE(ink.top(), 40 - cellHeight);
}

// TextWidth takes its text literally, so the width of what a run should show serves as the
// expected value for the run with its prefixes.
TEST_F(QtCanvasTest, AmpersandsFollowThePrefixRules) {
    QImage image = WhiteImage(10, 10);
    QtCanvas canvas(image);
    canvas.SetFont(MakeFont(clBlack));
    struct Case {
        std::string run, plain;
    };
    // Pairs are taken from the left: in "a&&&b" the first two give one "&" and the third is a
    // prefix that vanishes, leaving "a&b". A single "&" at the end of a run vanishes too.
    const Case cases[] = {
        {"&&", "&"}, {"a&b", "ab"}, {"ab&", "ab"}, {"a&&&b", "a&b"}, {"&&&&", "&&"}};
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.MeasureRun(c.run, kRunFlags).Width, canvas.TextWidth(c.plain)) << c.run;
    }
    EXPECT_EQ(canvas.MeasureRun("a&b", kRunFlags | TextFlag::NoPrefix).Width,
              canvas.TextWidth("a&b"));
}

// Both runs show the letters "ab" in the same places, so any pixel that differs between the images
// must come from the prefix.
TEST_F(QtCanvasTest, SingleAmpersandUnderlinesTheNextCharacterOnly) {
    const TRect rect{2, 0, 60, 20};
    QImage prefixed = WhiteImage(70, 20);
    QImage plain = WhiteImage(70, 20);
    int widthA = 0;
    for (QImage* image : {&prefixed, &plain}) {
        QtCanvas canvas(*image);
        canvas.SetFont(MakeFont(clBlack));
        canvas.SetBrushClear();
        canvas.DrawRun(image == &prefixed ? "a&b" : "ab", rect, kRunFlags);
        widthA = canvas.TextWidth("a");
    }
    QRect difference;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 70; ++x) {
            // The rectangle starts out null, and uniting a null rectangle with a pixel gives that
            // pixel, so it grows into the bounds of all differences and stays invalid if there are
            // none.
            if (prefixed.pixel(x, y) != plain.pixel(x, y)) difference |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_TRUE(difference.isValid()) << "b is underlined";
    // The run starts at column 2, so b begins at 2 plus the width of a.
    EXPECT_GE(difference.left(), 2 + widthA) << "a is not underlined";
    EXPECT_LE(difference.height(), 2) << "the difference is the underline alone";
}

TEST_F(QtCanvasTest, TabsExpandToEightAverageCharacterWidthsFromTheRunStart) {
    QImage image = WhiteImage(10, 10);
    QtCanvas canvas(image);
    canvas.SetFont(MakeFont(clBlack));
    const int stop = 8 * canvas.CurrentFont().AverageCharWidth();
    // With a stop of zero the checks on "ab\t" and "\t\t" would compare against nothing, so the
    // test ends here instead.
    ASSERT_GT(stop, 0);
    EXPECT_EQ(canvas.MeasureRun("\tx", kRunFlags).Width, stop + canvas.TextWidth("x"));
    // A tab moves on to the next stop rather than adding a full one: the width of "ab" is
    // absorbed, and the run ends at the first stop.
    EXPECT_EQ(canvas.MeasureRun("ab\t", kRunFlags).Width, stop);
    EXPECT_EQ(canvas.MeasureRun("\t\t", kRunFlags).Width, 2 * stop);
    EXPECT_EQ(canvas.MeasureRun("&\ty", kRunFlags).Width, stop + canvas.TextWidth("y"))
        << "a tab after a single \"&\" is a tab stop all the same";
}

// Works on MeasuredRun directly, without a canvas, so that the pieces left after the cut can be
// looked at.
TEST_F(QtCanvasTest, EndEllipsisCutsTheRunToFitWithThreeDots) {
    EnsureQtApplication();
    const auto font = FontResolver::Resolve(MakeFont(clBlack), 96);
    MeasuredRun layout("A rather long run of words", kRunFlags, *font, TextEncoding::Windows1252);
    const int full = layout.Width();
    layout.EndEllipsis(full / 2);
    ASSERT_FALSE(layout.Pieces().empty());
    EXPECT_EQ(layout.Pieces().back().Text, QStringLiteral("..."));
    EXPECT_LE(layout.Width(), full / 2);
    // The lower bound keeps the cut from dropping far more than it must: the room left over has to
    // be smaller than a wide letter and the dots together.
    EXPECT_GT(layout.Width(), full / 2 - font->Metrics().horizontalAdvance(QStringLiteral("W...")));

    MeasuredRun fits("short", kRunFlags, *font, TextEncoding::Windows1252);
    const int width = fits.Width();
    // A limit equal to the run's own width is the edge case: the run still fits, so it keeps its
    // text and gets no dots.
    fits.EndEllipsis(width);
    EXPECT_EQ(fits.Width(), width);
    EXPECT_EQ(fits.Pieces().back().Text, QStringLiteral("short"));
}

// The end point is exclusive for sloping lines as well: from (0, 10) to (5, 15) the last pixel set
// is (4, 14).
TEST_F(QtCanvasTest, LinesStopShortOfTheirEndPoint) {
    QImage image = WhiteImage(20, 20);
    {
        QtCanvas canvas(image);
        canvas.SetPenColor(clBlack);
        canvas.MoveTo(2, 5);
        canvas.LineTo(10, 5);
        canvas.MoveTo(0, 10);
        canvas.LineTo(5, 15);
    }
    for (int x = 2; x < 10; ++x) EXPECT_EQ(image.pixel(x, 5), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(image.pixel(10, 5), kWhite);
    EXPECT_EQ(image.pixel(1, 5), kWhite);
    EXPECT_EQ(image.pixel(4, 14), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 15), kWhite);
}

TEST_F(QtCanvasTest, RectangleCoversLeftToRightMinusOneWithPenOutline) {
    QImage image = WhiteImage(20, 20);
    {
        QtCanvas canvas(image);
        canvas.SetPenColor(clBlack);
        canvas.SetBrushColor(clLime);
        // Right and bottom are exclusive, so the outline runs over columns 2 to 9 and rows 3 to 7,
        // and the brush fills what lies within it.
        canvas.Rectangle(TRect{2, 3, 10, 8});
    }
    const QRgb black = qRgb(0, 0, 0), lime = qRgb(0, 255, 0);
    EXPECT_EQ(image.pixel(2, 3), black);
    EXPECT_EQ(image.pixel(9, 7), black);
    EXPECT_EQ(image.pixel(9, 3), black);
    EXPECT_EQ(image.pixel(5, 5), lime);
    EXPECT_EQ(image.pixel(10, 5), kWhite);
    EXPECT_EQ(image.pixel(5, 8), kWhite);
    EXPECT_EQ(image.pixel(1, 5), kWhite);
}

TEST_F(QtCanvasTest, FillRectHonoursTheClipAndAClearBrush) {
    QImage image = WhiteImage(20, 20);
    {
        QtCanvas canvas(image);
        canvas.SetBrushColor(clBlue);
        canvas.SetClipRect(TRect{5, 5, 10, 10});
        canvas.FillRect(TRect{0, 0, 20, 20});
        // The clip has to go before the second fill. If it stayed, a clear brush that painted by
        // mistake could not reach beyond the clipped square, and the bounds checked below would
        // not show it.
        canvas.ClearClip();
        canvas.SetBrushClear();
        canvas.FillRect(TRect{0, 0, 20, 20});
    }
    // One check covers both fills: the first must stay in columns and rows 5 to 9, and any paint
    // from the second would widen the bounds to the whole image.
    EXPECT_EQ(InkBounds(image, NotWhite), QRect(5, 5, 5, 5));
    EXPECT_EQ(image.pixel(7, 7), qRgb(0, 0, 255));
}

// The dots follow the parity of x + y: (4, 2) and (24, 14) have even sums and are inverted, (3, 4)
// has an odd sum and is left as it was.
TEST_F(QtCanvasTest, FocusRectangleInvertsDottedAndTwiceRestores) {
    QImage image = WhiteImage(30, 20);
    {
        QPainter painter(&image);
        // Columns 0 to 14 are coloured and the rest stays white, so the frame crosses two
        // backgrounds and inversion can be told from drawing in a fixed colour.
        painter.fillRect(QRect(0, 0, 15, 20), QColor(40, 90, 200));
    }
    const QImage before = image.copy();
    QImage once;
    for (int time = 0; time < 2; ++time) {
        {
            // Each pass uses a new canvas, so the second frame restores the picture from its
            // pixels alone, with nothing remembered from the first.
            QtCanvas canvas(image);
            canvas.DrawFocusRect(TRect{3, 2, 25, 15});
        }
        if (time == 0) once = image.copy();
    }
    EXPECT_EQ(image, before);
    EXPECT_EQ(once.pixel(3, 4), before.pixel(3, 4)) << "dotted: every other pixel";
    EXPECT_EQ(once.pixel(4, 2), qRgb(255 - 40, 255 - 90, 255 - 200));
    EXPECT_EQ(once.pixel(24, 14), qRgb(0, 0, 0)) << "right and bottom edges at Right-1, Bottom-1";
    EXPECT_EQ(once.pixel(10, 8), before.pixel(10, 8)) << "inside untouched";
    // Inversion applies to the colour channels; if alpha were inverted too, the opaque pixel would
    // turn transparent.
    EXPECT_EQ(qAlpha(once.pixel(4, 2)), 255);
}

TEST_F(QtCanvasTest, SystemColoursComeFromTheApplicationPalette) {
    const QPalette palette = QGuiApplication::palette();
    struct Case {
        TColor color;
        QColor expected;
    };
    // A plain TColor keeps red in its lowest byte, so 0x00563412 is red 0x12, green 0x34 and blue
    // 0x56, the reverse of the order in a QRgb.
    const Case cases[] = {
        {clInfoBk, palette.color(QPalette::Active, QPalette::ToolTipBase)},
        {clInfoText, palette.color(QPalette::Active, QPalette::ToolTipText)},
        {clHighlight, palette.color(QPalette::Active, QPalette::Highlight)},
        {clHighlightText, palette.color(QPalette::Active, QPalette::HighlightedText)},
        {clBtnFace, palette.color(QPalette::Active, QPalette::Button)},
        {clWindow, palette.color(QPalette::Active, QPalette::Base)},
        {clWindowText, palette.color(QPalette::Active, QPalette::WindowText)},
        {cl3DDkShadow, palette.color(QPalette::Active, QPalette::Shadow)},
        {clRed, QColor(255, 0, 0)},
        {0x00563412, QColor(0x12, 0x34, 0x56)},
    };
    for (const Case& c : cases) {
        // QColor::rgb() reports full opacity whatever the alpha is, so this compares the colours
        // alone; transparency is checked separately for clNone.
        EXPECT_EQ(ToQColor(c.color).rgb(), c.expected.rgb()) << std::hex << c.color;
        EXPECT_EQ(ColorToRGB(c.color), FromQColor(c.expected)) << std::hex << c.color;
    }
    // clNone is no colour: it passes through ColorToRGB unchanged and becomes a fully transparent
    // QColor. A system colour index without an entry falls back to black.
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
    EXPECT_EQ(ColorToRGB(clSystemColor + 200), clBlack);
}

TEST_F(QtCanvasTest, Windows1252BytesAreDrawnAsTheirUnicodeCharacters) {
    const TRect rect{2, 0, 40, 20};
    QImage viaCanvas = WhiteImage(40, 20);
    QImage direct = WhiteImage(40, 20);
    {
        QtCanvas canvas(viaCanvas);
        canvas.SetFont(MakeFont(clBlack));
        canvas.SetBrushClear();
        canvas.DrawRun("\x80", rect, kRunFlags);
    }
    {
        const auto font = FontResolver::Resolve(MakeFont(clBlack), 96);
        QPainter painter(&direct);
        painter.setFont(font->Font());
        painter.setPen(Qt::black);
        // QPainter::drawText takes the baseline, while the canvas sets the cell on the rectangle's
        // bottom: the cell's top is 20 minus its height, and the baseline lies the ascent below
        // that.
        painter.drawText(QPoint(2, 20 - font->CellHeight() + font->Ascent()),
                         QString(QChar(0x20AC)));
    }
    // Two blank images would be equal as well, so the canvas must first be shown to have drawn
    // something.
    EXPECT_TRUE(InkBounds(viaCanvas, NotWhite).isValid());
    EXPECT_EQ(viaCanvas, direct);
}

// Control and format characters (DEL, a soft hyphen) are placed by Qt's text
// drawing as it places them, also in runs drawn from kept shapes.
TEST_F(QtCanvasTest, RunsWithControlCharactersAreDrawnAsQtDrawsTheirText) {
    const TRect rect{2, 0, 160, 20};
    // At 96 pixels per inch these sizes come to 11 and 13 pixels, so the comparison does not rest
    // on the glyphs of one size.
    for (const int size : {8, 10}) {
        TFont font = MakeFont(clBlack);
        font.Size = size;
        // The second literal is split after \xAD because a hex escape takes in every hex digit
        // that follows, and c, d, e and f would become part of it. In the third, y and z are not
        // hex digits, so no split is needed.
        for (const char* text : {"\xFF\xFF\xFF\xFF\x7F\xFF\xFF\xFF",
                                 "ab\xAD"
                                 "cdef",
                                 "x\x01y\x1Fz"}) {
            QImage viaCanvas = WhiteImage(160, 20);
            QImage direct = WhiteImage(160, 20);
            {
                QtCanvas canvas(viaCanvas);
                canvas.SetFont(font);
                canvas.SetBrushClear();
                canvas.DrawRun(text, rect, kRunFlags);
            }
            {
                const auto resolved = FontResolver::Resolve(font, 96);
                QPainter painter(&direct);
                painter.setFont(resolved->Font());
                painter.setPen(Qt::black);
                painter.drawText(QPoint(2, 20 - resolved->CellHeight() + resolved->Ascent()),
                                 Windows1252ToUnicode(text));
            }
            EXPECT_TRUE(InkBounds(viaCanvas, NotWhite).isValid()) << text;
            EXPECT_EQ(viaCanvas, direct) << size << " pt: " << text;
        }
    }
}

TEST_F(QtCanvasTest, CodePageTableCoversTheHighControlsAndRoundTrips) {
    EXPECT_EQ(Windows1252Char(0x80).unicode(), 0x20AC);
    EXPECT_EQ(Windows1252Char(0x89).unicode(), 0x2030);
    EXPECT_EQ(Windows1252Char(0x99).unicode(), 0x2122);
    // Windows-1252 assigns no character to 0x81. It maps to the control character of the same
    // number, which lets the round trip below give the byte back.
    EXPECT_EQ(Windows1252Char(0x81).unicode(), 0x0081);
    EXPECT_EQ(Windows1252Char(0xE9).unicode(), 0x00E9);
    EXPECT_EQ(Windows1252ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    std::string all;
    // Covers the bytes 1 to 255. The round trip can succeed only if no two of them share a Unicode
    // character.
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    EXPECT_EQ(UnicodeToWindows1252(Windows1252ToUnicode(all)), all);
    // The Symbol font has its own mapping: 0xB7 is a bullet there but a middle dot in
    // Windows-1252, while the letter o stays as it is.
    EXPECT_EQ(SymbolFontChar(0xB7).unicode(), 0x2022);
    EXPECT_EQ(SymbolFontChar('o').unicode(), u'o');
}

TEST_F(QtCanvasTest, SymbolBulletIsDrawnAsABullet) {
    QImage image = WhiteImage(30, 30);
    {
        QtCanvas canvas(image);
        canvas.SetFont(MakeFont(clBlack, "Symbol"));
        canvas.SetBrushClear();
        // The rectangle is empty, so for plain text it gives the starting corner and neither clips
        // nor limits the drawing.
        canvas.DrawPlainText("\xB7", TRect{5, 5, 5, 5});
    }
    const QRect ink = InkBounds(image, NotWhite);
    ASSERT_TRUE(ink.isValid());
    EXPECT_GE(ink.top(), 5) << "plain text hangs from the rectangle's top";
    EXPECT_LE(ink.width(), 6) << "a round dot, not a wide glyph";
    EXPECT_LE(ink.height(), 6);
    EXPECT_LE(ink.bottom(), 5 + 11) << "a raised dot in the cell's upper part";
}

TEST_F(QtCanvasTest, WidthCacheGivesTheSameWidths) {
    QImage image = WhiteImage(10, 10);
    QtCanvas cached(image);
    QImage other = WhiteImage(10, 10);
    QtCanvas uncached(other);
    uncached.SetWidthCacheEnabled(false);
    // "a&b" and "\tx" have different widths as a run and as plain text, so a cache that mixed up
    // the two kinds of measuring would be caught here.
    const std::vector<std::string> texts = {"Click ", "here", "all tags", "a&b", "\tx", "", "W"};
    // Going back to regular after bold checks that widths kept for one font are not handed out for
    // the other.
    for (bool bold : {false, true, false}) {
        cached.SetFont(MakeFont(clBlack, "MS Sans Serif", bold));
        uncached.SetFont(MakeFont(clBlack, "MS Sans Serif", bold));
        // The second round asks for the same texts again, when the cached canvas can answer from
        // what it kept in the first.
        for (int round = 0; round < 2; ++round) {
            for (const std::string& text : texts) {
                EXPECT_EQ(cached.MeasureRun(text, kRunFlags), uncached.MeasureRun(text, kRunFlags))
                    << text;
                EXPECT_EQ(cached.TextWidth(text), uncached.TextWidth(text)) << text;
            }
        }
    }
    // Two canvases that both gave one constant width would agree above, so the widths must also be
    // seen to grow with the text.
    EXPECT_GT(cached.TextWidth("all tags"), cached.TextWidth("all"));
}

// The bundled faces draw bold from bitmaps at some sizes and from outlines at
// others; at every size the markup commonly asks for, bold must look bold.
TEST_F(QtCanvasTest, BoldIsDarkerThanRegularAtCommonSizes) {
    for (int points : {7, 8, 9, 10, 11, 12, 14, 16, 18}) {
        // Indexed by the bold flag: 0 holds the darkness of the regular text, 1 that of the bold.
        long ink[2] = {0, 0};
        for (bool bold : {false, true}) {
            QImage image = WhiteImage(300, 40);
            {
                QtCanvas canvas(image);
                TFont font = MakeFont(clBlack, "MS Sans Serif", bold);
                font.Size = points;
                canvas.SetFont(font);
                canvas.SetBrushClear();
                canvas.DrawRun("More help on all tags", TRect{0, 0, 300, 40}, kRunFlags);
            }
            ink[bold] = Darkness(image);
        }
        // Bold must be more than a quarter darker: against 1000 for regular, 1250 is not yet
        // enough.
        EXPECT_GT(ink[1], ink[0] * 5 / 4) << points << " points";
    }
}

// The first canvas shows that the turn takes effect, the second that SetFont after
// SelectTurnedFont drops it. The second sets a bold face, so the font really changes.
TEST_F(QtCanvasTest, TurnedFontDrawsUpwardsUntilTheFontChanges) {
    QImage turned = WhiteImage(60, 80);
    QImage after = WhiteImage(60, 80);
    {
        QtCanvas canvas(turned);
        canvas.SetFont(MakeFont(clBlack));
        canvas.SetBrushClear();
        canvas.SelectTurnedFont(90);
        // The start point lies near the bottom of the 80-pixel image because text turned by 90
        // degrees runs upwards from it.
        canvas.DrawPlainText("Turned", TRect{20, 70, 60, 80});
    }
    {
        QtCanvas canvas(after);
        canvas.SetFont(MakeFont(clBlack));
        canvas.SetBrushClear();
        canvas.SelectTurnedFont(90);
        canvas.SetFont(MakeFont(clBlack, "MS Sans Serif", true));
        canvas.DrawPlainText("Turned", TRect{20, 40, 60, 80});
    }
    const QRect up = InkBounds(turned, NotWhite);
    ASSERT_TRUE(up.isValid());
    EXPECT_GT(up.height(), up.width());
    EXPECT_LE(up.bottom(), 70) << "counter-clockwise about the start point";
    const QRect flat = InkBounds(after, NotWhite);
    ASSERT_TRUE(flat.isValid());
    EXPECT_GT(flat.width(), flat.height());
}

// Each source pixel becomes a block 4 pixels wide and high: red over columns 0 to 3, the
// transparent one over 4 to 7. The colours are exact on both sides of the seam, so stretching must
// not blend neighbours.
TEST_F(QtCanvasTest, BitmapIsStretchedWithOrWithoutItsAlpha) {
    Bitmap bitmap;
    bitmap.Width = 2;
    bitmap.Height = 1;
    bitmap.Pixels = {0xFFFF0000u, 0x00000000u};  // opaque red, fully transparent
    QImage withAlpha = WhiteImage(10, 10);
    QImage opaque = WhiteImage(10, 10);
    {
        QtCanvas canvas(withAlpha);
        canvas.DrawBitmap(TRect{0, 0, 8, 4}, bitmap, true);
    }
    {
        QtCanvas canvas(opaque);
        canvas.DrawBitmap(TRect{0, 0, 8, 4}, bitmap, false);
    }
    EXPECT_EQ(withAlpha.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(withAlpha.pixel(4, 0), kWhite);
    // With alpha ignored, the transparent pixel 0x00000000 is painted by its colour channels,
    // which are black.
    EXPECT_EQ(opaque.pixel(4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(InkBounds(withAlpha, NotWhite), QRect(0, 0, 4, 4));
}

// A tiled bitmap gives the pixels of its tiles drawn one by one, row by row, and
// cut where the step after the last one starts: whether they meet, leave gaps or
// overlap, clipped, and on a screen with two device pixels per pixel (from the
// bitmap's larger size, as single images are).
TEST_F(QtCanvasTest, TiledBitmapDrawsWhatItsTilesDrawnOneByOneWould) {
    Bitmap bitmap;
    bitmap.Width = 4;
    bitmap.Height = 3;
    // Gives each pixel its own colour, so a tile shifted by one pixel shows up. The largest
    // product, 11 * 0x151A07 = 0xE81E4D, fits in 24 bits and leaves the alpha byte at 0xFF.
    for (std::uint32_t i = 0; i < 12; ++i) bitmap.Pixels.push_back(0xFF000000u | (i * 0x151A07u));
    // Transparent: the left column, where overlapping tiles show the one before,
    // and a pixel that no other tile covers.
    for (int i : {0, 4, 8, 5}) bitmap.Pixels[i] = 0;
    // The same picture at twice the size, each pixel repeated two by two. A tile of 4 x 3 at two
    // device pixels per pixel covers 8 x 6 of them, exactly this bitmap's size.
    Bitmap larger;
    larger.Width = 8;
    larger.Height = 6;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) larger.Pixels.push_back(bitmap.Pixel(x / 2, y / 2));
    bitmap.LargerSizes = std::make_shared<const std::vector<Bitmap>>(std::vector<Bitmap>{larger});

    struct Case {
        const char* name;
        TSize step;
        TSize tile;
        bool clipped;
        int ratio;
    };
    // A step larger than the tile leaves gaps, a smaller one makes tiles overlap. In the last case
    // the corners fall at 3 and 33 across and at 2 and 27 down, so four tiles fill the area.
    const Case cases[] = {
        {"meeting", {4, 3}, {4, 3}, false, 1},
        {"gaps", {6, 5}, {4, 3}, false, 1},
        {"overlapping", {3, 2}, {4, 3}, false, 1},
        {"clipped", {4, 3}, {4, 3}, true, 1},
        {"scaled screen", {4, 3}, {4, 3}, true, 2},
        {"scaled with gaps", {5, 4}, {4, 3}, false, 2},
        {"scaled and overlapping", {3, 2}, {4, 3}, true, 2},
        {"few large overlapping tiles", {30, 25}, {32, 27}, true, 1},
    };
    // Bounds the tiles' top left corners, not their pixels: the last tile in a row or column may
    // reach past 40 or 30.
    const TRect corners{3, 2, 40, 30};
    // Its left and top edges cut through the first tiles, so partly visible tiles are compared
    // too.
    const TRect clip{5, 4, 33, 21};
    for (const Case& c : cases) {
        QImage images[2];
        // Image 0 comes from the single tiling call, image 1 from the loop of separate bitmaps
        // that defines the expected pixels.
        for (int i = 0; i < 2; ++i) {
            images[i] = WhiteImage(48, 36, c.ratio);
            QtCanvas canvas(images[i]);
            if (i == 0) {
                if (c.clipped) canvas.SetClipRect(clip);
                canvas.DrawTiledBitmap(corners, c.step, c.tile, bitmap);
                continue;
            }
            // Cut where the step after the last corner starts.
            TRect tiled{corners.Left, corners.Top, corners.Left, corners.Top};
            while (tiled.Right < corners.Right) tiled.Right += c.step.Width;
            while (tiled.Bottom < corners.Bottom) tiled.Bottom += c.step.Height;
            // With a step of 3 across, the last corner is at 39 and the next step would start at
            // 42, so the cut is at 42 although a tile 4 wide would reach 43. Without this clip the
            // separate tiles would show that extra column.
            canvas.SetClipRect(c.clipped ? tiled.Intersected(clip) : tiled);
            for (int y = corners.Top; y < corners.Bottom; y += c.step.Height)
                for (int x = corners.Left; x < corners.Right; x += c.step.Width)
                    canvas.DrawBitmap(TRect{x, y, x + c.tile.Width, y + c.tile.Height}, bitmap);
        }
        EXPECT_NE(images[0], WhiteImage(48, 36, c.ratio)) << c.name;
        EXPECT_EQ(images[0], images[1]) << c.name;
    }
}

TEST_F(QtCanvasTest, PixelsPerInchComeFromTheDeviceOrTheOverride) {
    QImage image = WhiteImage(10, 10);
    // Images store their resolution per metre: 4724 * 0.0254 is 119.99, which rounds to 120 per
    // inch.
    image.setDotsPerMeterX(4724);  // 120 pixels per inch
    image.setDotsPerMeterY(4724);
    QtCanvas canvas(image);
    EXPECT_EQ(canvas.PixelsPerInchX(), 120);
    EXPECT_EQ(canvas.PixelsPerInchY(), 120);
    EXPECT_EQ(canvas.CurrentFont().Font().pixelSize(), 13);  // MulDiv(8, 120, 72)
    canvas.SetPixelsPerInch(96, 96);
    EXPECT_EQ(canvas.PixelsPerInchY(), 96);
    // The override must also resolve the current font anew: 8 points were 13 pixels at 120 per
    // inch and become 11 at 96, without another SetFont.
    EXPECT_EQ(canvas.CurrentFont().Font().pixelSize(), 11);
    // Huge sizes are capped at kMaxPixelSize, and a negative size counts by its magnitude, so -8
    // gives the same 11 pixels as 8.
    EXPECT_EQ(FontResolver::PixelSize(100000, 96), FontResolver::kMaxPixelSize);
    EXPECT_EQ(FontResolver::PixelSize(-8, 96), 11);
}

}  // namespace
}  // namespace htmlpopup
