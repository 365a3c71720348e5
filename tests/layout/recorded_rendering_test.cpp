// A kept layout against laying out anew. Random markup (the fuzzer's dictionary
// and the tags of the markup with their attributes), rectangles, options, canvas
// states, hovered and focused anchors and points go both ways on the
// fixed-metrics canvas: drawn directly, and recorded then drawn from the
// recording; laid out for a hit test at the point, and answered from the kept
// anchor tests. The drawing operations, the canvas state they were made in and
// left in, the result and every output must be the same.
//
// The number of cases is HTMLPOPUP_LAYOUT_CASES from the environment, else the
// build's default (fewer under the sanitizers, which run many times slower).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AnchorHitMap.h"
#include "LaidOutText.h"
#include "RecordedRendering.h"
#include "renderer/FakeSources.h"
#include "renderer/RenderTestSupport.h"

namespace htmlpopup::testing {
namespace {

using namespace fakes;

// Compares two ways to one answer on random cases. One generator feeds the text, the parameters,
// the start state and then the points to try, in that order, so an added or removed draw changes
// the cases after it. The checks put fresh canvases into the same start state for either way and
// compare the drawing as lines of text. The picture sources are made once per random test and
// shared by its cases. A failed check returns to the test's loop, which stops at that case. A last
// test draws part of a fixed recording.
int CaseCount() {
    // atoi gives 0 for text that is no number; the loops then run no case, and the totals, which
    // are checked from 1000 cases on, are not looked at.
    if (const char* count = std::getenv("HTMLPOPUP_LAYOUT_CASES")) return std::atoi(count);
    return HTMLPOPUP_LAYOUT_CASES;
}

// The quoted words of the fuzzer's dictionary, with their escapes resolved.
std::vector<std::string> DictionaryWords() {
    std::ifstream file(std::string(HTMLPOPUP_SOURCE_DIR) + "/fuzz/fuzz_markup.dict");
    std::vector<std::string> words;
    std::string line;
    while (std::getline(file, line)) {
        // A word's line has to open with the quote, so comments, blank lines and entries with a
        // name before the quote are passed over.
        if (line.empty() || line[0] != '"') continue;
        std::string word;
        // The bound leaves out the last character, taken to be the closing quote: for "<B>" with
        // its quotes, five characters, i runs from 1 to 3.
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            if (line[i] != '\\') {
                word += line[i];
            } else if (line[i + 1] == 'x') {
                // With \x0A, i stands on the backslash and the two digits are at i + 2. Adding 3
                // puts i on the last digit, and the loop's own step moves past it.
                word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                // For other escapes the character after the backslash stands for itself, so an
                // escaped quote gives a quote and a doubled backslash gives one.
                word += line[++i];
            }
        }
        words.push_back(word);
    }
    return words;
}

// Drawn bitmaps are told apart by their pixels too, not only by their size.
class PixelCheckingCanvas : public FixedMetricsCanvas {
public:
    std::vector<std::uint32_t> FirstPixels;
    void DrawBitmap(const TRect& rect, const Bitmap& bitmap, bool transparent) override {
        FixedMetricsCanvas::DrawBitmap(rect, bitmap, transparent);
        // A null bitmap has no pixel to read and counts as 0, which keeps one entry per call and
        // the two lists in step.
        FirstPixels.push_back(bitmap.IsNull() ? 0 : bitmap.Pixels.front());
    }
};

// What the random parameters point to, so it has to outlive them. The names added here are the
// ones the src and background attributes in MarkupMaker::Tag ask for; a picture renamed on one
// side alone would no longer be found by that markup.
struct Sources {
    FakeImageList Images{4, 16, 16};
    FakeIconSource Icons;
    FakePictureContainer Container;
    FakePictureCache Cache;

    Sources() {
        Container.Add("INFO", 20, 20, 0x401);
        Container.Add("TILE", 7, 5, 0x402);
        Container.Add("2", 9, 30, 0x403).Stretch = false;
        // The one picture with several frames, laid out 16 wide though its image is 12, and
        // shifted by 2: a mix-up of layout width and image width shows in the rectangles.
        FakePicture& anim = Container.Add("ANIM", 12, 12, 0x404);
        anim.Frames = 3;
        anim.LayoutWidth = 16;
        anim.OffsetX = 2;
        Cache.Loader = [](FakePicture& picture, const std::string& location) {
            if (location.find("RES://") != std::string::npos) picture.SetImage(24, 10);
        };
    }
};

// Makes the markup and is also the source of the other random choices: parameters, start states
// and points call Pick and OneOf too, so that one seed fixes the whole run.
class MarkupMaker {
public:
    explicit MarkupMaker(std::mt19937& random) : random_(random), words_(DictionaryWords()) {}

    // The parts are joined with nothing between them, so neighbours can merge: "x" and then "end"
    // read as the one word "xend". Tags need not be closed or match.
    std::string Make() {
        std::string text;
        const int parts = Pick(1, 40);
        for (int i = 0; i < parts; ++i) text += Part();
        return text;
    }

    // Both ends are included, so Pick(0, 4) == 0 holds one time in five. low must not be above
    // high. The standard leaves the distribution's method open, so one seed can give other cases
    // with another standard library.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <typename T>
    const T& OneOf(const std::vector<T>& items) {
        // items must not be empty, or the range would run from 0 to -1. The result refers into
        // items, so a caller that passes a temporary has to copy the value within the same
        // statement.
        return items[static_cast<size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::string Part() {
        // Out of ten parts, on average one is a dictionary word, two are anchor tags, one is a
        // random tag and six come from kWords, which keeps enough plain text between the tags to
        // wrap.
        switch (Pick(0, 9)) {
            case 0:
                return OneOf(words_);
            case 1:
            case 2:
                // Opening and closing are picked without regard to what is open, so nested
                // anchors, stray ends and anchors left open at the end occur. With three targets,
                // several anchors often share one.
                return Pick(0, 1) ? "<A href=\"t" + std::to_string(Pick(1, 3)) + "\">" : "</A>";
            case 3:
                return Tag();
            default:
                return OneOf(kWords);
        }
    }

    std::string Tag() {
        static const std::vector<std::string> names = {
            "B", "BR", "BL", "BODY", "E",   "FONT", "HI", "HR", "I", "IN", "IMG", "LI",
            "P", "R",  "S",  "SH",   "SUB", "SUP",  "U",  "UL", "Z", "A",  "X"};
        // Attribute names come in both cases and one value has no quotes. An attribute is put on
        // whatever tag was picked, whether or not it means something there.
        static const std::vector<std::string> attributes = {" href=\"t9\"",
                                                            " color=\"clRed\"",
                                                            " COLOR=\"#00FF00\"",
                                                            " bgcolor=\"clYellow\"",
                                                            " BGCOLOR=\"#0000FF\"",
                                                            " size=\"5\"",
                                                            " SIZE=3",
                                                            " face=\"Symbol\"",
                                                            " src=\"IDX:1\"",
                                                            " SRC=\"INFO\"",
                                                            " src=\"ANIM\"",
                                                            " src=\"SSYS:3\"",
                                                            " src=\"LSYS:.txt\"",
                                                            " src=\"RES://PIC\"",
                                                            " src=\"2\"",
                                                            " alt=\"IDX:2\"",
                                                            " ALT=\"INFO\"",
                                                            " width=\"30\"",
                                                            " height=\"12\"",
                                                            " align=\"TOP\"",
                                                            " ALIGN=\"MIDDLE\"",
                                                            " align=\"CENTER\"",
                                                            " align=\"RIGHT\"",
                                                            " indent=\"8\"",
                                                            " x=\"60\"",
                                                            " a=\"90\"",
                                                            " background=\"TILE\""};
        // One tag in three is a closing one. It gets attributes as well, from none to two, and the
        // same attribute can come twice.
        std::string tag = Pick(0, 2) == 0 ? "</" : "<";
        tag += OneOf(names);
        for (int n = Pick(0, 2); n > 0; --n) tag += OneOf(attributes);
        return tag + ">";
    }

    inline static const std::vector<std::string> kWords = {
        "word ",
        "a ",
        "longerword ",
        "x",
        " ",
        "&amp;",
        "&nbsp;",
        "\t",
        "\r\n",
        "go ",
        "&&b ",
        "&c ",
        "end",
        "<B>",
        "</B>",
        "<U>",
        "</U>",
        "<I>",
        "</I>",
        "<LI>",
        "<UL>",
        "</UL>",
        "<SH>",
        "</SH>",
        "<R a=\"30\">",
        "</R>",
        "<HI>",
        "</HI>",
        "<IMG src=\"INFO\">",
        "<A href=\"pic\"><IMG src=\"INFO\" alt=\"IDX:2\"></A>"};

    // A reference, since a copied generator would repeat the numbers that the original gives to
    // others. The generator has to outlive the maker.
    std::mt19937& random_;
    std::vector<std::string> words_;
};

// The order of the picks is part of the seed's meaning: moving a line here gives different cases.
// The result holds pointers into sources and no copies.
RenderMarkupParams RandomParams(MarkupMaker& maker, Sources& sources) {
    RenderMarkupParams params;
    const int left = maker.Pick(-5, 20);
    const int top = maker.Pick(-5, 20);
    // Values in braces are evaluated left to right, so the width is picked before the height. Both
    // are positive, so the rectangle is never empty: left -5 and width 10 give right 5.
    params.Rect = TRect{left, top, left + maker.Pick(10, 300), top + maker.Pick(5, 300)};
    params.Images = maker.Pick(0, 4) ? &sources.Images : nullptr;
    // -1 stands for no anchor. The upper ends can lie past the last anchor of the text, so an
    // index that matches no anchor is tried as well.
    params.FocusAnchor = maker.Pick(-1, 3);
    params.HoverAnchor = maker.Pick(-1, 4);
    params.ShadowOffset = maker.Pick(1, 2);
    // Picked apart from MeasureOnly, so both can be set in one case. CheckPaint takes them as they
    // are; CheckHitTests and CheckLaidOutText set them anew for what they compare.
    params.HitTestOnly = maker.Pick(0, 4) == 0;
    params.MeasureOnly = maker.Pick(0, 9) == 0;
    params.ScaleImages = maker.Pick(0, 3) == 0;
    params.IgnoreTextColors = maker.Pick(0, 4) == 0;
    params.BlinkOn = maker.Pick(0, 1) == 0;
    params.Hover = maker.Pick(0, 2) != 0;
    params.WordWrap = maker.Pick(0, 5) != 0;
    params.ImageScale = maker.Pick(0, 1) ? 1.0 : 1.5;
    params.AnchorColor = maker.Pick(0, 1) ? clBlue : clPurple;
    params.HoverBackColor = maker.Pick(0, 2) ? clNone : clAqua;
    params.HoverFontColor = maker.Pick(0, 2) ? clNone : clRed;
    params.ShadowColor = clGray;
    params.PictureCache = maker.Pick(0, 4) ? &sources.Cache : nullptr;
    params.PictureContainer = maker.Pick(0, 4) ? &sources.Container : nullptr;
    params.FileIcons = maker.Pick(0, 4) ? &sources.Icons : nullptr;
    return params;
}

// The canvas state a rendering starts from.
struct StartState {
    TFont Font;
    TColor Brush = clWhite;
    bool BrushClear = false;
    TColor Pen = clBlack;
    int Ppi = 96;

    // Has to be called on a canvas before it is used for either way; a canvas left in its own
    // default state would differ in font and colours before the first operation.
    void Give(FixedMetricsCanvas& canvas) const {
        canvas.SetPixelsPerInch(Ppi);
        canvas.SetFont(Font);
        canvas.SetBrushColor(Brush);
        if (BrushClear) canvas.SetBrushClear();
        canvas.SetPenColor(Pen);
    }
};

StartState RandomStart(MarkupMaker& maker) {
    StartState start;
    // Size 1 is there as an extreme next to the usual sizes. The picked value is copied out before
    // the temporary vector goes away.
    start.Font.Size = maker.OneOf(std::vector<int>{8, 10, 12, 1});
    start.Font.Style.Bold = maker.Pick(0, 3) == 0;
    start.Font.Color = maker.Pick(0, 1) ? clWindowText : clGreen;
    start.Brush = maker.Pick(0, 1) ? clInfoBk : clWhite;
    start.BrushClear = maker.Pick(0, 3) == 0;
    start.Pen = maker.Pick(0, 1) ? clBlack : clTeal;
    start.Ppi = maker.Pick(0, 3) ? 96 : 120;
    return start;
}

// One line per record, so that lists can be compared with == and a failed test shows the
// operations in readable form. A field that is not written here is not compared, so a new field of
// Record has to be added.
std::string Describe(const Record& r) {
    std::ostringstream out;
    out << static_cast<int>(r.Kind) << " '" << r.Text << "' '" << r.Shown << "' " << r.Flags << " ("
        << r.Rect.Left << "," << r.Rect.Top << "," << r.Rect.Right << "," << r.Rect.Bottom
        << ") font " << r.Font.Name << "/" << r.Font.Size << "/" << r.Font.Style.Bold
        << r.Font.Style.Italic << r.Font.Style.Underline << r.Font.Style.StrikeOut << "/"
        << r.Font.Color << " turned " << r.Turned << "/" << r.TurnAngle << " brush " << r.BrushColor
        << "/" << r.BrushClear << " pen " << r.PenColor << "/" << r.PenWidth << " bitmap "
        << r.BitmapSize.Width << "x" << r.BitmapSize.Height << "/" << r.BitmapTransparent
        << " clip " << r.Clipped;
    // The clip rectangle is written just for a clipped record; values left in the field of an
    // unclipped one make no difference.
    if (r.Clipped)
        out << " (" << r.Clip.Left << "," << r.Clip.Top << "," << r.Clip.Right << ","
            << r.Clip.Bottom << ")";
    for (const auto& point : r.Points) out << " [" << point.X << "," << point.Y << "]";
    return out.str();
}

std::vector<std::string> Described(const FixedMetricsCanvas& canvas) {
    std::vector<std::string> lines;
    for (const Record& record : canvas.Records) lines.push_back(Describe(record));
    return lines;
}

// Puts the canvas's state into an otherwise blank record to reuse Describe. Kind, text and
// rectangle keep their defaults and are therefore equal for any two canvases. Of the clip box, the
// left and top are compared.
std::string FinalState(const FixedMetricsCanvas& canvas) {
    Record state;
    const TFont font = canvas.Font();
    state.Font = font;
    state.Turned = canvas.Turned();
    state.BrushColor = canvas.BrushColor();
    state.BrushClear = canvas.BrushClear();
    state.PenColor = canvas.PenColor();
    state.PenWidth = canvas.PenWidth();
    state.Points = {canvas.PenPosition()};
    const TRect box = canvas.ClipBox();
    return Describe(state) + " box " + std::to_string(box.Left) + "," + std::to_string(box.Top);
}

// Uses EXPECT so that one run shows all the outputs that differ. The messages do not name the
// markup; the callers add it when they see a failure.
void ExpectSameOutputs(const RenderMarkupOutputs& a, const RenderMarkupOutputs& b) {
    EXPECT_EQ(a.AnchorAtPoint, b.AnchorAtPoint);
    EXPECT_EQ(a.PlainText, b.PlainText);
    EXPECT_EQ(a.FocusAnchorTarget, b.FocusAnchorTarget);
    EXPECT_EQ(a.MaxLineWidth, b.MaxLineWidth);
    EXPECT_EQ(a.TotalHeight, b.TotalHeight);
    EXPECT_EQ(a.AnchorCount, b.AnchorCount);
    EXPECT_EQ(a.AnchorIndexAtPoint, b.AnchorIndexAtPoint);
    EXPECT_EQ(a.AnchorRectAtPoint, b.AnchorRectAtPoint);
}

// What the caller passes in the outputs that are left alone unless an anchor is found.
RenderMarkupOutputs CallerOutputs() {
    // Recognizable values: if one way writes an output and the other leaves it alone, the
    // comparison fails, which it might not do with empty defaults.
    RenderMarkupOutputs outputs;
    outputs.AnchorAtPoint = "before";
    outputs.AnchorRectAtPoint = TRect{1, 2, 3, 4};
    return outputs;
}

// Points where the answers change: the corners of what was drawn, a pixel either
// side, and a few anywhere in and around the rectangle.
std::vector<std::pair<int, int>> PointsToTry(MarkupMaker& maker, const FixedMetricsCanvas& drawn,
                                             const TRect& rect) {
    std::vector<std::pair<int, int>> points;
    for (const Record& record : drawn.Records) {
        if (record.Kind != Op::DrawRun && record.Kind != Op::DrawBitmap) continue;
        // About one in three of the drawn runs and bitmaps is used, which limits the layouts done
        // per case, since a point costs one.
        if (maker.Pick(0, 2) != 0) continue;
        const TRect& r = record.Rect;
        const int x = maker.Pick(0, 1) ? r.Left : r.Left + maker.Pick(0, 40);
        // For a run from 13 to 26 these are 13, 26 and 19; the shift by up to one pixel below then
        // lands on either side of an edge.
        const int y = maker.OneOf(std::vector<int>{r.Top, r.Bottom, (r.Top + r.Bottom) / 2});
        points.emplace_back(x + maker.Pick(-1, 1), y + maker.Pick(-1, 1));
    }
    // Added in any case, so there are points to try even when no run or bitmap was drawn or
    // picked.
    for (int n = 0; n < 3; ++n)
        points.emplace_back(maker.Pick(rect.Left - 3, rect.Right + 3),
                            maker.Pick(rect.Top - 3, rect.Top + 120));
    return points;
}

// Totals over the cases of one test. They show at the end whether the random markup reached the
// situations the comparison is about, since cases without anchors would pass as well.
struct Tally {
    long long Operations = 0;
    long long HitTests = 0;
    long long Hits = 0;
    long long LaidOutAnew = 0;
};

void CheckPaint(const std::string& text, const RenderMarkupParams& params, const StartState& start,
                Tally& tally) {
    // Three canvases are needed: one drawn on directly, one just for measuring, and one for the
    // replay. Sharing one would let the state left by one step leak into the next.
    PixelCheckingCanvas direct;
    start.Give(direct);
    RenderMarkupOutputs directOutputs = CallerOutputs();
    const bool directResult = RenderMarkup(direct, text, params, directOutputs);

    FixedMetricsCanvas measuring;
    start.Give(measuring);
    // Gets the same caller's outputs as the direct call, so that outputs no anchor has touched
    // agree too.
    const RecordedRendering kept =
        RecordedRendering::Record(measuring, text, params, CallerOutputs());
    ASSERT_TRUE(measuring.Records.empty()) << "the recording drew on the canvas it measured on";

    PixelCheckingCanvas replayed;
    start.Give(replayed);
    kept.Draw(replayed);

    // Stops here on a difference, as the comparisons below would mostly repeat it. The order of
    // the operations counts, not just their set.
    ASSERT_EQ(Described(direct), Described(replayed)) << text;
    EXPECT_EQ(direct.FirstPixels, replayed.FirstPixels) << text;
    EXPECT_EQ(FinalState(direct), FinalState(replayed)) << text;
    EXPECT_EQ(directResult, kept.Result()) << text;
    ExpectSameOutputs(directOutputs, kept.Outputs());
    tally.Operations += static_cast<long long>(direct.Records.size());
}

void CheckHitTests(MarkupMaker& maker, const std::string& text, RenderMarkupParams params,
                   const StartState& start, Tally& tally) {
    // At least one of the two modes is set afterwards: without MeasureOnly this is true, with it a
    // coin decides. The second pick is made in that case alone, because || stops early.
    params.HitTestOnly = !params.MeasureOnly || maker.Pick(0, 1) == 0;
    FixedMetricsCanvas drawn;
    start.Give(drawn);
    // The same layout drawn in full, since the points to try are taken from the runs and bitmaps
    // on the canvas. Its outputs play no part.
    RenderMarkupParams drawing = params;
    drawing.HitTestOnly = false;
    drawing.MeasureOnly = false;
    RenderMarkupOutputs ignored;
    RenderMarkup(drawn, text, drawing, ignored);

    FixedMetricsCanvas measuring;
    start.Give(measuring);
    // Recorded once, before X and Y are set, and then asked for each point; the direct way lays
    // the text out again per point.
    const AnchorHitMap map = AnchorHitMap::Record(measuring, text, params);
    for (const auto& [x, y] : PointsToTry(maker, drawn, params.Rect)) {
        params.X = x;
        params.Y = y;
        FixedMetricsCanvas direct;
        start.Give(direct);
        RenderMarkupOutputs directOutputs = CallerOutputs();
        const bool directResult = RenderMarkup(direct, text, params, directOutputs);
        RenderMarkupOutputs keptOutputs = CallerOutputs();
        const std::optional<bool> keptResult = map.HitTest(x, y, keptOutputs);
        ++tally.HitTests;
        // No value means that the kept tests cannot answer for this point and the caller has to
        // lay out. There is nothing to compare then, so the point is counted and left.
        if (!keptResult) {
            ++tally.LaidOutAnew;
            continue;
        }
        tally.Hits += directResult ? 1 : 0;
        ASSERT_EQ(directResult, *keptResult) << text << " at " << x << ", " << y;
        ExpectSameOutputs(directOutputs, keptOutputs);
        // The outputs are compared without stopping, so this ends the case at the first bad point
        // and names it.
        if (::testing::Test::HasFailure()) FAIL() << text << " at " << x << ", " << y;
    }
}

TEST(RecordedRenderingTest, RandomMarkupDrawsAndHitTestsAsLayingOutAnew) {
    std::mt19937 random(20261215);
    MarkupMaker maker(random);
    Sources sources;
    Tally tally;
    const int cases = CaseCount();
    for (int n = 0; n < cases; ++n) {
        const std::string text = maker.Make();
        const RenderMarkupParams params = RandomParams(maker, sources);
        const StartState start = RandomStart(maker);
        CheckPaint(text, params, start, tally);
        CheckHitTests(maker, text, params, start, tally);
        // A fatal failure in a helper returns from the helper alone. Without this check the loop
        // would go on through the remaining cases and bury the first failure.
        if (::testing::Test::HasFailure()) FAIL() << "case " << n << ": " << text;
    }
    // The cases reach what they are meant to: drawing, anchors under the point,
    // and points on images that change the layout.
    if (cases >= 1000) {
        // Asked for from 1000 cases on, as a short run can miss the rarer situations by chance.
        // The next line wants hits on more than a twentieth of the points: over 300 for 6000 hit
        // tests.
        EXPECT_GT(tally.Operations, cases);
        EXPECT_GT(tally.Hits, tally.HitTests / 20);
        EXPECT_GT(tally.LaidOutAnew, 0);
    }
    std::cout << cases << " cases, " << tally.Operations << " drawing operations, "
              << tally.HitTests << " hit tests (" << tally.Hits << " on an anchor, "
              << tally.LaidOutAnew << " laid out anew)\n";
}

// A laid-out text answers every question as laying the text out anew does: its
// paintings with any hovered and focused anchor, its size, the markup's hit
// test, and each anchor's frames, which are the focus frames drawn when it has
// the focus.
void CheckLaidOutText(MarkupMaker& maker, const std::string& text, const RenderMarkupParams& params,
                      const StartState& start) {
    const TRect everywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    // The callback lends a fresh canvas in the start state for the length of one call. It holds
    // start by reference, so start has to live as long as laidOut may measure.
    LaidOutText laidOut(text, params, start.Font, everywhere, [&](const auto& use) {
        FixedMetricsCanvas measuring;
        start.Give(measuring);
        use(measuring);
    });
    const auto direct = [&](RenderMarkupParams asked, RenderMarkupOutputs& outputs) {
        auto canvas = std::make_unique<PixelCheckingCanvas>();
        start.Give(*canvas);
        RenderMarkup(*canvas, text, asked, outputs);
        return canvas;
    };
    RenderMarkupParams painting = params;
    // Paint takes just the two anchors, so the direct side is set to an ordinary drawing, whatever
    // modes the random parameters ask for.
    painting.X = painting.Y = 0;
    painting.HitTestOnly = painting.MeasureOnly = false;
    painting.HoverAnchor = painting.FocusAnchor = -1;

    // Asked for its size first, then painted: the painting is the same layout.
    RenderMarkupOutputs plainOutputs;
    const auto plain = direct(painting, plainOutputs);
    EXPECT_EQ(laidOut.Size(), (TSize{plainOutputs.MaxLineWidth, plainOutputs.TotalHeight}));
    EXPECT_EQ(laidOut.AnchorCount(), plainOutputs.AnchorCount);
    // The first round paints without hover or focus, the second with random ones, both from the
    // same laidOut, so the first painting must not change what the second gives.
    for (int n = 0; n < 2; ++n) {
        painting.HoverAnchor = n == 0 ? -1 : maker.Pick(-1, 4);
        painting.FocusAnchor = n == 0 ? -1 : maker.Pick(-1, 3);
        RenderMarkupOutputs outputs;
        const auto expected = direct(painting, outputs);
        PixelCheckingCanvas painted;
        start.Give(painted);
        laidOut.Paint(painted, painting.HoverAnchor, painting.FocusAnchor);
        ASSERT_EQ(Described(*expected), Described(painted)) << text;
        EXPECT_EQ(expected->FirstPixels, painted.FirstPixels) << text;
    }

    const std::vector<LaidOutText::Anchor>& anchors = laidOut.Anchors();
    ASSERT_EQ(static_cast<int>(anchors.size()), plainOutputs.AnchorCount) << text;
    for (int i = 0; i < plainOutputs.AnchorCount; ++i) {
        painting.FocusAnchor = i;
        RenderMarkupOutputs outputs;
        const auto focused = direct(painting, outputs);
        // The frames in the order drawn. An anchor that draws none is compared with an empty list.
        std::vector<TRect> frames;
        for (const Record& record : focused->Records)
            if (record.Kind == Op::DrawFocusRect) frames.push_back(record.Rect);
        ASSERT_EQ(anchors[static_cast<size_t>(i)].Frames, frames) << text << " anchor " << i;
    }

    RenderMarkupParams hitTest = params;
    // HitTest is given a point and no hover, focus or blink state, so the direct call is fixed to
    // the values its answer stands for.
    hitTest.HoverAnchor = hitTest.FocusAnchor = -1;
    hitTest.HitTestOnly = true;
    hitTest.MeasureOnly = false;
    hitTest.BlinkOn = false;
    hitTest.Hover = false;
    for (const auto& [x, y] : PointsToTry(maker, *plain, params.Rect)) {
        hitTest.X = x;
        hitTest.Y = y;
        RenderMarkupOutputs directOutputs = CallerOutputs();
        FixedMetricsCanvas canvas;
        start.Give(canvas);
        const bool directResult = RenderMarkup(canvas, text, hitTest, directOutputs);
        RenderMarkupOutputs keptOutputs = CallerOutputs();
        // Unlike the anchor map, this gives an answer for any point, so no point is left out of
        // the comparison.
        ASSERT_EQ(laidOut.HitTest(x, y, keptOutputs), directResult)
            << text << " at " << x << ", " << y;
        ExpectSameOutputs(directOutputs, keptOutputs);
    }
}

TEST(LaidOutTextTest, RandomMarkupIsAnsweredAsLayingOutAnew) {
    std::mt19937 random(20261218);
    MarkupMaker maker(random);
    Sources sources;
    // A tenth of the count, because a case here lays out once per anchor and point besides the
    // paintings: 1000 gives 100, and fewer than 10 gives none.
    const int cases = CaseCount() / 10;
    for (int n = 0; n < cases; ++n) {
        const std::string text = maker.Make();
        const RenderMarkupParams params = RandomParams(maker, sources);
        const StartState start = RandomStart(maker);
        CheckLaidOutText(maker, text, params, start);
        if (::testing::Test::HasFailure()) FAIL() << "case " << n << ": " << text;
    }
}

TEST(RecordedRenderingTest, DrawingAnAreaLeavesOutOnlyWhatLiesOutsideIt) {
    FixedMetricsCanvas measuring;
    RenderMarkupParams params;
    params.Rect = Rect(0, 0, 200, 100);
    const RecordedRendering kept = RecordedRendering::Record(
        measuring, "<P BGCOLOR=\"clYellow\">first</P>second<HR>third", params);

    FixedMetricsCanvas whole;
    kept.Draw(whole);
    // Lines are 13 pixels high; what lies within a pixel or two (the pen's width
    // and one for smoothing) of the area counts.
    const TRect secondLine = Rect(0, 15, 200, 24);
    FixedMetricsCanvas part;
    // The area is passed by pointer; the call above without one draws the whole recording.
    kept.Draw(part, &secondLine);

    std::vector<std::string> runs;
    for (const Record& record : part.Records)
        if (record.Kind == Op::DrawRun) runs.push_back(record.Text);
    EXPECT_EQ(runs, std::vector<std::string>{"second"});
    // Neither the first line's background nor the rule below the second line; the
    // pen still moves to where the rule ends.
    std::vector<Op> kinds;
    for (const Record& record : part.Records) kinds.push_back(record.Kind);
    // The rule is a move to its start and a line to its end. Outside the area the line turns into
    // a second move, so the pen ends up in the same place.
    EXPECT_EQ(kinds, (std::vector<Op>{Op::DrawRun, Op::MoveTo, Op::MoveTo}));
    EXPECT_EQ(whole.Records.size(), 6u);
    // Drawing a part has to leave the canvas as drawing the whole does, or what the caller draws
    // next would depend on the area.
    EXPECT_EQ(FinalState(whole), FinalState(part));
}

}  // namespace
}  // namespace htmlpopup::testing
