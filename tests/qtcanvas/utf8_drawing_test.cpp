// Real pixels of UTF-8 text on the Qt canvas: a line in six scripts and an
// emoji, rendered through RenderMarkup, puts ink where each of its characters
// lies, and every character has a glyph (the face's own or one of Qt's fallback
// fonts, never the empty box), at one and two device pixels per layout pixel.
// With HTMLPOPUP_TEST_PNG_DIR set, the images are saved there to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "QtCanvas.h"
#include "QtLineBreaks.h"
#include "RenderMarkup.h"
#include "support/CanvasPixels.h"
#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

const std::string kSample =
    "Gr\u00FC\u00DFe \u2014 \u20AC5 \u2014 \u65E5\u672C\u8A9E \u2014 "
    "\u041F\u0440\u0438\u0432\u0435\u0442 \u2014 \u0393\u03B5\u03B9\u03AC \u2014 \U0001F600";

TFont SampleFont() {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Size = 10;
    font.Color = clBlack;
    return font;
}

void SaveForLooking(const QImage& image, const QString& name) {
    const QByteArray dir = qgetenv("HTMLPOPUP_TEST_PNG_DIR");
    if (!dir.isEmpty()) image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

// Where each character of `text` lies on the line, from its start: the advance
// of what comes before it up to that of what ends with it.
struct CharacterSpan {
    QString Text;
    int Left = 0;
    int Right = 0;
};

std::vector<CharacterSpan> CharacterSpans(const QString& text, const QFontMetrics& metrics) {
    std::vector<CharacterSpan> spans;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        spans.push_back(CharacterSpan{text.mid(start, end - start),
                                      metrics.horizontalAdvance(text.left(start)),
                                      metrics.horizontalAdvance(text.left(end))});
        start = end;
    }
    return spans;
}

bool InkBetween(const QImage& image, int left, int right, qreal ratio) {
    for (int x = static_cast<int>(left * ratio); x < static_cast<int>(right * ratio); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (NotWhite(image.pixel(x, y))) return true;
    return false;
}

class Utf8Drawing : public ::testing::TestWithParam<qreal> {
protected:
    void SetUp() override { EnsureQtApplication(); }
};

TEST_P(Utf8Drawing, EveryCharacterOfTheSampleLineShows) {
    const qreal ratio = GetParam();
    QImage image = WhiteImage(420, 24, ratio);
    QFontMetrics metrics{QFont()};
    RenderMarkupOutputs outputs;
    {
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(96, 96);
        canvas.SetFont(SampleFont());
        metrics = canvas.CurrentFont().Metrics();
        RenderMarkupParams params;
        params.Rect = TRect{-1, 0, 420, 24};  // the line starts at x 0
        params.Encoding = TextEncoding::Utf8;
        RenderMarkup(canvas, kSample, params, outputs);
    }
    SaveForLooking(image, QStringLiteral("utf8-sample@%1x.png").arg(ratio));

    const QString text = QString::fromStdString(kSample);
    EXPECT_EQ(outputs.MaxLineWidth, metrics.horizontalAdvance(text));
    for (const CharacterSpan& span : CharacterSpans(text, metrics)) {
        if (span.Text == QStringLiteral(" ")) continue;
        EXPECT_GT(span.Right, span.Left) << span.Text.toStdString();
        EXPECT_TRUE(InkBetween(image, span.Left, span.Right, ratio))
            << "no ink for " << span.Text.toStdString() << " at " << span.Left;
    }
    // Nothing was drawn past the line's width.
    EXPECT_LE(InkBounds(image).right(), static_cast<int>((outputs.MaxLineWidth + 1) * ratio));
}

INSTANTIATE_TEST_SUITE_P(Ratios, Utf8Drawing, ::testing::Values(1.0, 2.0));

// Underline is drawn at the face's place under characters of a fallback font
// too: the ideograph font's own place lies below the text cell and was cut off.
TEST(Utf8Drawing, UnderlineRunsUnderIdeographsAtTheFacesPlace) {
    EnsureQtApplication();
    QImage image = WhiteImage(80, 20);
    RenderMarkupOutputs outputs;
    int latinWidth = 0;
    {
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(96, 96);
        canvas.SetFont(SampleFont());
        latinWidth = canvas.CurrentFont().Metrics().horizontalAdvance(QStringLiteral("ab"));
        RenderMarkupParams params;
        params.Rect = TRect{-1, 0, 80, 20};
        params.Encoding = TextEncoding::Utf8;
        RenderMarkup(canvas, "<u>ab\u65E5\u672C</u>", params, outputs);
    }
    int underline = -1;  // the lowest row of ink under "ab"
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < latinWidth; ++x)
            if (NotWhite(image.pixel(x, y))) underline = y;
    ASSERT_GE(underline, 0);
    for (int x = 0; x < outputs.MaxLineWidth; ++x)
        EXPECT_TRUE(NotWhite(image.pixel(x, underline))) << "no underline at " << x;
}

TEST(Utf8Fonts, EveryCharacterOfTheSampleHasAGlyph) {
    EnsureQtApplication();
    QImage image = WhiteImage(10, 10);
    QtCanvas canvas(image);
    canvas.SetPixelsPerInch(96, 96);
    canvas.SetFont(SampleFont());
    const QString text = QString::fromStdString(kSample);
    QTextLayout layout(text, canvas.CurrentFont().Font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            EXPECT_NE(glyph, 0u) << "no glyph in " << run.rawFont().familyName().toStdString();
            ++glyphs;
        }
    }
    EXPECT_EQ(glyphs, text.toUcs4().size());
}

TEST(Utf8Drawing, JapaneseWrapsInsideANarrowRectangle) {
    EnsureQtApplication();
    const QtLineBreaks breaks;
    QImage image = WhiteImage(60, 200);
    RenderMarkupOutputs outputs;
    {
        QtCanvas canvas(image);
        canvas.SetPixelsPerInch(96, 96);
        canvas.SetFont(SampleFont());
        RenderMarkupParams params;
        params.Rect = TRect{0, 0, 60, 200};
        params.Encoding = TextEncoding::Utf8;
        params.LineBreaks = &breaks;
        RenderMarkup(canvas,
                     "\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u306F\u3001\u7A7A\u767D"
                     "\u306A\u3057\u3067\u6298\u308A\u8FD4\u3055\u308C\u307E\u3059\u3002",
                     params, outputs);
    }
    SaveForLooking(image, QStringLiteral("utf8-japanese.png"));
    EXPECT_LE(outputs.MaxLineWidth, 59);
    EXPECT_GE(outputs.TotalHeight, 4 * 13);
    EXPECT_LT(InkBounds(image).right(), 60);
    EXPECT_GT(InkBounds(image).bottom(), 3 * 13);
}

}  // namespace
}  // namespace htmlpopup
