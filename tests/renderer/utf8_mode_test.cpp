// The UTF-8 text mode on the fixed-metrics canvas: a character is a code point
// (6 pixels at 8 points, whatever its script), references give Unicode
// characters and numeric references work, invalid bytes are characters of their
// own, line breaks beyond spaces come from a LineBreakSource, and every text
// given back is the UTF-8 of the markup, byte for byte. PlainText is read from
// measuring-only renderings: both passes of a line append to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "RenderTestSupport.h"
#include "TextEncoding.h"

namespace htmlpopup {
namespace {

using namespace htmlpopup::testing;

// Lets a line break before and after every character outside ASCII, as the
// Unicode rules do around ideographs (and nowhere else).
class BreaksAroundNonAscii : public LineBreakSource {
public:
    std::vector<size_t> BreakOpportunities(std::string_view text) const override {
        std::vector<size_t> breaks;
        size_t length = 1;
        for (size_t at = 0; at < text.size(); at += length) {
            DecodeUtf8At(text, at, length);
            const size_t next = at + length;
            if (next >= text.size()) break;
            const bool here = static_cast<unsigned char>(text[at]) >= 0x80;
            const bool after = static_cast<unsigned char>(text[next]) >= 0x80;
            if ((here || after) && text[at] != ' ' && text[next] != ' ') breaks.push_back(next);
        }
        return breaks;
    }
};

struct Utf8Rendering : Rendering {
    explicit Utf8Rendering(TRect rect = TRect{0, 0, 200, 100}) : Rendering(rect) {
        Params.Encoding = TextEncoding::Utf8;
    }
    // The texts of the runs drawn, joined line by line (by their rectangles' tops).
    std::vector<std::string> Lines() const {
        std::map<int, std::string> byTop;
        for (const Record& run : Runs()) byTop[run.Rect.Top] += run.Text;
        std::vector<std::string> lines;
        for (const auto& [top, text] : byTop) lines.push_back(text);
        return lines;
    }
};

TEST(Utf8Mode, EveryCodePointIsOneCharacterWide) {
    struct Case {
        const char* text;
        int width;          // MaxLineWidth
        const char* shown;  // what the single run shows
    };
    const Case cases[] = {
        {"Gr\u00FC\u00DFe", 30, "Gr\u00FC\u00DFe"},
        {"\u65E5\u672C\u8A9E", 18, "\u65E5\u672C\u8A9E"},
        {"\U0001F600", 6, "\U0001F600"},
        {"\u00FC&&\u00DF", 18, "\u00FC&\u00DF"},  // "&&" shows one "&"
        {"&\u00FCx", 12, "\u00FCx"},              // "&" underlines the whole "ü"
        {"\u65E5\tx", 54, "\u65E5\tx"},           // tab stops every 8 characters
    };
    for (const Case& c : cases) {
        Utf8Rendering r;
        r.Params.WordWrap = false;
        r.Render(c.text);
        EXPECT_EQ(r.Outputs.MaxLineWidth, c.width) << c.text;
        ASSERT_EQ(r.Runs().size(), 1u) << c.text;
        EXPECT_EQ(r.Runs()[0].Shown, c.shown) << c.text;
    }
    // The same bytes in Windows-1252 count one character a byte.
    Rendering bytes;
    bytes.Render("Gr\u00FC\u00DFe");
    EXPECT_EQ(bytes.Outputs.MaxLineWidth, 42);
}

TEST(Utf8Mode, ReferencesGiveUnicodeCharacters) {
    struct Case {
        const char* markup;
        const char* plainText;
    };
    const Case cases[] = {
        {"&euro;5 &trade; &sect;&permil;&reg;&copy;&para;&quot;",
         "\u20AC5 \u2122 \u00A7\u2030\u00AE\u00A9\u00B6\""},
        {"&EURO;&Copy;", "\u20AC\u00A9"},  // any letter case, as in Windows-1252
        {"&#8364;&#x20AC;&#x20ac;&#X20Ac;", "\u20AC\u20AC\u20AC\u20AC"},
        {"&#128512;&#x1F600;", "\U0001F600\U0001F600"},
        {"&#00065;&#x0041;", "AA"},
        {"&#0;|&#xD800;|&#xDFFF;|&#x110000;|&#99999999999999999999;",
         "\uFFFD|\uFFFD|\uFFFD|\uFFFD|\uFFFD"},
        {"&#38;", "&&"},          // shown as one "&", as "&amp;" gives it
        {"&#38;#65;", "&&#65;"},  // a replacement is not read again
        {"&#65 &#; &#x; &#-5; &#12a;", "&#65 &#; &#x; &#-5; &#12a;"},  // no references
        {"a&nbsp;b", "a b"},
    };
    for (const Case& c : cases) {
        Utf8Rendering r;
        r.Params.MeasureOnly = true;
        r.Render(c.markup);
        EXPECT_EQ(r.Outputs.PlainText, c.plainText) << c.markup;
    }
    // Numeric references exist in UTF-8 only.
    Rendering bytes;
    bytes.Params.MeasureOnly = true;
    bytes.Render("&#8364;&euro;");
    EXPECT_EQ(bytes.Outputs.PlainText, "&#8364;\x80");
}

TEST(Utf8Mode, NumericAngleBracketsStartNoTagLikeLt) {
    Utf8Rendering numeric;
    numeric.Render("&#60;b&#x3E;x &#60;/b>y");
    Utf8Rendering named;
    named.Render("&lt;b&gt;x &lt;/b>y");
    EXPECT_EQ(numeric.Outputs.PlainText, "<b>x </b>y<b>x </b>y");
    EXPECT_EQ(numeric.RunTexts(), named.RunTexts());
    for (const Record& run : numeric.Runs()) EXPECT_FALSE(run.Font.Style.Bold) << run.Text;
    EXPECT_EQ(numeric.Outputs.MaxLineWidth, named.Outputs.MaxLineWidth);
}

TEST(Utf8Mode, InvalidBytesAreCharactersOfTheirOwnAndComeBackAsGiven) {
    // A stray continuation byte, a byte that begins nothing, a truncated
    // sequence, an overlong one and an encoded surrogate.
    const std::string text = "a\x80\xFF\xE6\x97<b>\xC0\xAF\xED\xA0\x80</b>b";
    Utf8Rendering r;
    r.Params.MeasureOnly = true;
    r.Render(text);
    EXPECT_EQ(r.Outputs.PlainText,
              "a\x80\xFF\xE6\x97\xC0\xAF\xED\xA0\x80"
              "b");
    EXPECT_EQ(r.Outputs.MaxLineWidth, 6 * 11);
    EXPECT_EQ(CountCharacters("\xF0\x9F\x98", TextEncoding::Utf8), 3u);
    EXPECT_EQ(ValidUtf8("a\xFF\xE6\x97\xE6\x97\xA5"), "a\uFFFD\uFFFD\uFFFD\u65E5");
}

TEST(Utf8Mode, AnchorTargetsAndTheTargetAtThePointAreTheMarkupsBytes) {
    const std::string target = "https://example.com/stra\u00DFe/\u65E5\u672C?q=\u20AC";
    Utf8Rendering r;
    r.Params.HitTestOnly = true;
    r.Params.FocusAnchor = 0;
    r.Params.X = 1 + 6 * 3 + 2;  // on the second character of the anchor
    r.Params.Y = 5;
    const std::string markup =
        "\u65E5\u672C <a href=\"" + target + "\">\u8A9E\u8A9E</a> \U0001F600";
    r.Render(markup);
    EXPECT_TRUE(r.Result);
    EXPECT_EQ(r.Outputs.AnchorAtPoint, target);
    EXPECT_EQ(r.Outputs.AnchorRectAtPoint, Rect(19, 0, 31, 13));

    Utf8Rendering drawn;
    drawn.Params.FocusAnchor = 0;
    drawn.Render(markup);
    EXPECT_EQ(drawn.Outputs.FocusAnchorTarget, target);
}

TEST(Utf8Mode, ABreakSourceEndsChunksAndTheNextChunkWraps) {
    const BreaksAroundNonAscii breaks;
    struct Case {
        const char* name;
        TRect rect;
        const char* markup;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"four of six fit",
         Rect(0, 0, 31, 200),
         "\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E",
         {"\u65E5\u672C\u8A9E\u65E5", "\u672C\u8A9E"}},
        {"tags split no word",
         Rect(0, 0, 19, 200),
         "\u65E5\u672C<b>\u8A9E\u65E5</b>",
         {"\u65E5\u672C", "\u8A9E\u65E5"}},
        {"spaces as ever", Rect(0, 0, 50, 200), "hello world", {"hello ", "world"}},
        {"a word tags split", Rect(0, 0, 19, 200), "ab<b>cd</b>", {"abcd"}},
        {"latin then ideographs",
         Rect(0, 0, 31, 200),
         "abc\u65E5\u672C\u8A9E",
         {"abc\u65E5", "\u672C\u8A9E"}},
    };
    for (const Case& c : cases) {
        Utf8Rendering r(c.rect);
        r.Params.LineBreaks = &breaks;
        r.Render(c.markup);
        EXPECT_EQ(r.Lines(), c.lines) << c.name;
    }
}

TEST(Utf8Mode, ChunksBetweenBreaksThatFitAreOneRun) {
    const BreaksAroundNonAscii breaks;
    Utf8Rendering r(Rect(0, 0, 31, 200));
    r.Params.LineBreaks = &breaks;
    r.Params.FocusAnchor = 0;
    r.Render("<a href=\"x\">\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E</a>");
    // Measured apart where the line ends, each line is drawn as one run.
    EXPECT_EQ(r.RunTexts(), (std::vector<std::string>{"\u65E5\u672C\u8A9E\u65E5", "\u672C\u8A9E"}));
    EXPECT_EQ(r.Outputs.FocusAnchorTarget, "x");

    Utf8Rendering hit(Rect(0, 0, 31, 200));
    hit.Params.LineBreaks = &breaks;
    hit.Params.HitTestOnly = true;
    hit.Params.X = 12;  // on the second character of the second line
    hit.Params.Y = 20;
    hit.Render("<a href=\"x\">\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E</a>");
    EXPECT_TRUE(hit.Result);
    EXPECT_EQ(hit.Outputs.AnchorRectAtPoint, Rect(1, 13, 13, 26));
}

TEST(Utf8Mode, WithoutABreakSourceOrWrappingLinesBreakAtSpacesOnly) {
    const BreaksAroundNonAscii breaks;
    Utf8Rendering unbroken(Rect(0, 0, 31, 200));
    unbroken.Render("\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E \u65E5");
    EXPECT_EQ(unbroken.Lines(),
              (std::vector<std::string>{"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E ", "\u65E5"}));

    Utf8Rendering cut(Rect(0, 0, 31, 200));
    cut.Params.WordWrap = false;
    cut.Params.LineBreaks = &breaks;
    cut.Render("\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E");
    ASSERT_EQ(cut.Runs().size(), 1u);
    EXPECT_EQ(cut.Runs()[0].Shown, "\u65E5\u672C...");  // whole characters, then "..."

    Rendering bytes(Rect(0, 0, 31, 200));  // Windows-1252 ignores the source
    bytes.Params.LineBreaks = &breaks;
    bytes.Render("\xE6\x97\xA5\xE6\x97\xA5");
    EXPECT_EQ(bytes.RunTexts(), (std::vector<std::string>{"\xE6\x97\xA5\xE6\x97\xA5"}));
}

TEST(Utf8Mode, TheCanvasTakesTheModeForTheCallOnly) {
    FixedMetricsCanvas canvas;
    RenderMarkupParams params;
    params.Rect = Rect(0, 0, 200, 100);
    params.Encoding = TextEncoding::Utf8;
    RenderMarkupOutputs outputs;
    RenderMarkup(canvas, "<ul><li>\u65E5</ul>", params, outputs);
    EXPECT_EQ(canvas.Encoding(), TextEncoding::Windows1252);
    const auto bullet = std::find_if(canvas.Records.begin(), canvas.Records.end(),
                                     [](const Record& r) { return r.Kind == Op::DrawPlainText; });
    ASSERT_NE(bullet, canvas.Records.end());
    EXPECT_EQ(bullet->Text, "\u2022");  // the Symbol bullet named in Unicode

    canvas.SetEncoding(TextEncoding::Utf8);
    params.Encoding = TextEncoding::Windows1252;
    RenderMarkup(canvas, "\xE6\x97\xA5", params, outputs);
    EXPECT_EQ(outputs.MaxLineWidth, 18);
    EXPECT_EQ(canvas.Encoding(), TextEncoding::Utf8);
}

}  // namespace
}  // namespace htmlpopup
