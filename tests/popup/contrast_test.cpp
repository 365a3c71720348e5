// Readable default colours: the contrast ratio as WCAG computes it, the link
// colour lightened or darkened where the palette's falls short, and the contrast
// of what a popup paints under a light and a dark palette, read from its pixels.
#include "PopupClassTestSupport.h"
#include "ReadableColor.h"

namespace htmlpopup {
namespace {

// The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminances: white on black gives
// 1.05 / 0.05 = 21, and a colour on itself gives 1, the lowest possible.
TEST(ReadableColor, ContrastRatiosAsWcagGivesThem) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // Pure blue links on a dark tool tip.
    EXPECT_NEAR(ContrastRatio(Qt::blue, QColor(0x20, 0x20, 0x20)), 1.90, 0.01);
}

TEST(ReadableColor, LinkColoursAreChangedOnlyWhereTheyFallShort) {
    struct Case {
        QColor color;
        QColor background;
        bool changes;
    };
    // The same light blue, #3daee9, is kept on the dark background and changed on white, so the
    // decision rests on the pair and not on the colour. Grey on the same grey starts from a ratio
    // of 1, with no lean towards lighter or darker to follow.
    const Case cases[] = {
        {Qt::blue, Qt::white, false},
        {Qt::blue, QColor(0xff, 0xff, 0xdc), false},
        {Qt::blue, QColor(0x20, 0x20, 0x20), true},
        {QColor(0x3d, 0xae, 0xe9), QColor(0x20, 0x20, 0x20), false},
        {QColor(0x3d, 0xae, 0xe9), Qt::white, true},
        {QColor(0x2a, 0x82, 0xda), QColor(0x20, 0x20, 0x20), true},
        {Qt::yellow, Qt::white, true},
        {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color.name().toStdString() + " on " + c.background.name().toStdString());
        const QColor readable = ReadableOn(c.color, {c.background});
        EXPECT_GE(ContrastRatio(readable, c.background), kReadableContrast);
        // Compares exactly: a colour that already reads well must come back untouched, not merely
        // close to what it was.
        EXPECT_EQ(readable != c.color, c.changes);
    }
    // Lightened on dark, darkened on light: still a blue.
    const QColor onDark = ReadableOn(Qt::blue, {QColor(0x20, 0x20, 0x20)});
    EXPECT_GT(onDark.blue(), onDark.red());
    // An upper bound as well, since jumping straight to white would pass the readability check but
    // lose the link's colour.
    EXPECT_LT(ContrastRatio(onDark, QColor(0x20, 0x20, 0x20)), 5.0) << "the least change";
    const QColor onLight = ReadableOn(Qt::yellow, {Qt::white});
    EXPECT_GT(onLight.red(), onLight.blue());
}

TEST(ReadableColor, AGradientCountsWithBothEnds) {
    // Only a darker colour can serve both ends, because even white reaches just about 1.8 against
    // #c0c0c0. That grey is the harder end: the starting blue has about 2.1 on it and 3.9 on
    // white.
    const QList<QColor> gradient = {QColor(0xc0, 0xc0, 0xc0), Qt::white};
    const QColor readable = ReadableOn(QColor(0x70, 0x70, 0xff), gradient);
    for (const QColor& end : gradient) EXPECT_GE(ContrastRatio(readable, end), kReadableContrast);
}

// The colour of the pixel that contrasts most with `background` in `image`.
QColor StrongestInk(const QImage& image, const QRect& area, const QColor& background) {
    // Starting from the background, whose ratio with itself is 1, means an area without any ink
    // returns the background, and the caller's contrast check then fails.
    QColor strongest = background;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y));
            if (ContrastRatio(pixel, background) > ContrastRatio(strongest, background))
                strongest = pixel;
        }
    return strongest;
}

using PopupContrastTest = PopupClassTest;

TEST_F(PopupContrastTest, DefaultTextAndLinksAreReadableUnderLightAndDarkPalettes) {
    struct Case {
        const char* name;
        QColor base;
        QColor text;
        QColor link;
    };
    const Case cases[] = {
        {"light", QColor(0xff, 0xff, 0xdc), Qt::black, Qt::blue},
        {"dark", QColor(0x20, 0x20, 0x20), QColor(0xf0, 0xf0, 0xf0), Qt::blue},
        {"dark with a dim link", QColor(0x30, 0x30, 0x38), QColor(0xe0, 0xe0, 0xe0),
         QColor(0x40, 0x40, 0x90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the current palette, which from the second case on is the previous case's. The
        // three roles the cases differ in are all set again, so nothing carries over, and TearDown
        // restores the original.
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::ToolTipBase, c.base);
        palette.setColor(QPalette::ToolTipText, c.text);
        palette.setColor(QPalette::Link, c.link);
        // Set before the popup is made, so that it takes its default colours from this palette.
        QApplication::setPalette(palette);

        // One kind of ink per popup: with plain and linked words together, the strongest pixel
        // could come from the text and hide a link too dim to read.
        for (const QString& text :
             {QString("Plain words"), QString("<a href=\"x\">Linked words</a>")}) {
            SCOPED_TRACE(text.toStdString());
            Popup popup;
            popup.setText(text);
            popup.setFont(QFont("DejaVu Sans", 12));
            popup.showAt(QPoint(100, 100));
            const QImage image = Grab(popup);
            // Sampled near the top right corner, 3 pixels in from the edges, and compared with the
            // palette's base so that a stray pixel there can't pass for the background.
            const QColor background = QColor::fromRgb(image.pixel(image.width() - 3, 3));
            EXPECT_EQ(background, c.base);
            // Only the text's rectangle is searched, so that nothing painted outside it counts as
            // ink.
            const TRect r = WindowOf(popup).TextRect();
            const QColor ink =
                StrongestInk(image, QRect(r.Left, r.Top, r.Width(), r.Height()), background);
            // The strongest pixel stands for the ink because antialiased edges are blends with the
            // background. Pure blue on #202020 has a ratio of only 1.90, so the dark case passes
            // only if the popup adjusts the link colour.
            EXPECT_GE(ContrastRatio(ink, background), kReadableContrast)
                << ink.name().toStdString();
        }
    }
}

}  // namespace
}  // namespace htmlpopup
