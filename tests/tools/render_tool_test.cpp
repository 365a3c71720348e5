// htmlpopup-render run as a program on the demo popup's text: the trace and the
// final report on the fixed-metrics canvas, hit testing, the pixels it draws on
// the Qt canvas, and its refusals of bad command lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegion>
#include <QStringList>
#include <QTemporaryDir>
#include <QtMath>
#include <functional>
#include <vector>

namespace {

const QString kTool = QStringLiteral(HTMLPOPUP_RENDER_TOOL);
const QString kDemo = QStringLiteral(HTMLPOPUP_SOURCE_DIR "/tools/samples/demo.htm");
const QString kDemoAddress = QStringLiteral("https://example.com/htmlpopup/tags");
// The demo popup's text rectangle: 150 x 150 pixels inside an 8-pixel frame.
const QStringList kDemoRect = {QStringLiteral("--rect"), QStringLiteral("14,10,138,134")};

// What one run of the tool left behind. With --trace each drawing step is a JSON object with an
// "op" member on a line of its own; the report is the last line and has no "op".
struct ToolRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
    std::vector<QJsonObject> Lines;  // every line of standard output, parsed

    // Needs at least one parsed line, since back() of an empty vector is undefined. The reference
    // lives as long as this ToolRun does.
    const QJsonObject& Report() const { return Lines.back(); }
    // The text steps in the order they were drawn, as copies.
    std::vector<QJsonObject> Texts() const {
        std::vector<QJsonObject> texts;
        for (const QJsonObject& line : Lines) {
            if (line.value("op").toString() == "text") texts.push_back(line);
        }
        return texts;
    }
    // The first run drawn with this text.
    QJsonObject Text(const QString& text) const {
        for (const QJsonObject& line : Texts()) {
            if (line.value("text").toString() == text) return line;
        }
        // Without a match the object is empty: its members read as 0 or "", and RectOf turns it
        // into an empty rectangle. Tests that rely on a run being there can check for that.
        return {};
    }
};

// Runs the tool to its end with input on its standard input, then splits and parses what it
// printed. Tests that name no markup file, or name "-", pass the markup this way.
ToolRun RunTool(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(kTool, arguments);
    process.write(input);
    // Gives the tool the end of its input; without it a tool reading standard input would wait
    // until the time-out.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << "the tool did not finish";
    ToolRun run;
    // A crash becomes -1, so it cannot pass for a refusal, which is 2.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    for (const QByteArray& line : run.Out.split('\n')) {
        // The newline that ends the output leaves an empty last piece after the split.
        if (line.isEmpty()) continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.constData();
        EXPECT_TRUE(document.isObject()) << line.constData();
        // A line that fails to parse is added as an empty object after the failed expectation, so
        // Lines still has one entry for each non-empty line.
        run.Lines.push_back(document.object());
    }
    return run;
}

// The trace gives left, top, right and bottom with the last two exclusive, while QRect's two-point
// constructor takes inclusive corners, hence the - 1. [15,23,138,36] becomes the corners 15,23 and
// 137,35, a size of 123 x 13.
QRect RectOf(const QJsonObject& op) {
    const QJsonArray r = op.value("rect").toArray();
    return QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1));
}

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
    int count = 0;
    // Cut to the image because pixel() is not valid outside it. An area that misses the image
    // counts 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) count += test(image.pixel(x, y));
    }
    return count;
}

// The limits accept slightly shaded pixels but not the soft edges of letters: red mixed half and
// half with white is about (255,128,128) and does not count. The counts therefore rest on the
// solid parts of the strokes.
bool Red(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}
bool Blue(QRgb p) {
    return qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80;
}
// All three channels must be low, so neither pure red nor pure blue text counts as black.
bool Black(QRgb p) {
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

TEST(RenderTool, DemoTraceOnFixedMetricsShowsTheStyledRunsAndTheReport) {
    const ToolRun run = RunTool(kDemoRect + QStringList{"--metrics", "fixed", "--trace", kDemo});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    ASSERT_GE(run.Lines.size(), 2u);

    const QJsonObject more = run.Text("More ");
    EXPECT_EQ(more.value("style").toString(), "b");
    EXPECT_EQ(more.value("color").toInt(), 0);
    EXPECT_EQ(more.value("font").toString(), "MS Sans Serif");
    EXPECT_EQ(more.value("size").toInt(), 8);
    EXPECT_TRUE(more.value("brush").isNull());
    // The left edge is 14 + 1, as text starts one pixel inside the rectangle, and the top is 10 +
    // 13. The traced rectangle reaches the right end of the line, although five characters take
    // only 30 pixels.
    EXPECT_EQ(RectOf(more), QRect(QPoint(15, 23), QPoint(137, 35)));  // second line, 13 high

    const QJsonObject red = run.Text("all ");
    EXPECT_EQ(red.value("style").toString(), "b");
    // Colours are numbers with red in the lowest byte: 0x0000FF is red here and the anchor's
    // 0xFF0000 is blue.
    EXPECT_EQ(red.value("color").toInt(), 0x0000FF);

    const QJsonObject anchor = run.Text("here");
    EXPECT_EQ(anchor.value("color").toInt(), 0xFF0000);
    EXPECT_EQ(anchor.value("style").toString(), "u") << "every anchor underlined without --hover";

    const QJsonObject report = run.Report();
    EXPECT_FALSE(report.contains("op"));
    // No --point was given, so nothing is hit: the result is false, the index -1 and the rectangle
    // all zeros.
    EXPECT_FALSE(report.value("result").toBool());
    EXPECT_EQ(report.value("anchorCount").toInt(), 1);
    EXPECT_EQ(report.value("anchorIndexAtPoint").toInt(), -1);
    EXPECT_EQ(report.value("anchorRectAtPoint").toArray(), QJsonArray({0, 0, 0, 0}));
    // 6-pixel characters on a 123-pixel line: "used is available." is the widest
    // line; ten lines of 13 pixels.
    EXPECT_EQ(report.value("maxLineWidth").toInt(), 108);
    EXPECT_EQ(report.value("totalHeight").toInt(), 130);
    EXPECT_TRUE(report.value("plainText").toString().contains("More help on all tags"));
}

// The sixth line spans y from 10 + 5 * 13 = 75 up to 88, and "here" spans x from 14 + 1 + 36 = 51
// up to 75. The point 60,80 is therefore on the anchor, and 20,80 is on "Click " before it.
TEST(RenderTool, HitTestOnTheAnchorGivesItsAddress) {
    // Fixed metrics: "Click " is 36 pixels wide, "here" 24, on the sixth line.
    const ToolRun hit = RunTool(kDemoRect + QStringList{"--metrics", "fixed", "--hit-test-only",
                                                        "--trace", "--point", "60,80", kDemo});
    ASSERT_EQ(hit.ExitCode, 0) << hit.Err.constData();
    // The single line is the report, even though --trace is on.
    ASSERT_EQ(hit.Lines.size(), 1u) << "a hit test draws nothing";
    EXPECT_TRUE(hit.Report().value("result").toBool());
    EXPECT_EQ(hit.Report().value("anchorAtPoint").toString(), kDemoAddress);
    // Anchors count from 1, so the only anchor of the demo has index 1, not 0.
    EXPECT_EQ(hit.Report().value("anchorIndexAtPoint").toInt(), 1);

    const ToolRun miss = RunTool(kDemoRect + QStringList{"--metrics", "fixed", "--hit-test-only",
                                                         "--point", "20,80", kDemo});
    EXPECT_FALSE(miss.Report().value("result").toBool());
    EXPECT_EQ(miss.Report().value("anchorAtPoint").toString(), "");
}

// Real fonts differ between machines, so the point cannot be a constant here. A first run traces
// where "here" was drawn, and a second run tests a point taken from that rectangle.
TEST(RenderTool, HitTestOnTheQtCanvasFindsTheAnchorWhereItWasDrawn) {
    const ToolRun drawn = RunTool(kDemoRect + QStringList{"--trace", kDemo});
    ASSERT_EQ(drawn.ExitCode, 0) << drawn.Err.constData();
    const QRect here = RectOf(drawn.Text("here"));
    // Also catches a missing run, for which Text gives an empty object and RectOf an empty
    // rectangle.
    ASSERT_FALSE(here.isEmpty());
    const QString point = QStringLiteral("%1,%2").arg(here.left() + 3).arg(here.bottom() - 4);

    // The second run gets the same markup through "-", standard input, so both ways of reading it
    // must lead to the same layout.
    QFile file(kDemo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ToolRun hit =
        RunTool(kDemoRect + QStringList{"--hit-test-only", "--point", point, "-"}, file.readAll());
    ASSERT_EQ(hit.ExitCode, 0) << hit.Err.constData();
    EXPECT_TRUE(hit.Report().value("result").toBool()) << point.toStdString();
    EXPECT_EQ(hit.Report().value("anchorAtPoint").toString(), kDemoAddress);
    const QJsonArray r = hit.Report().value("anchorRectAtPoint").toArray();
    // The same change from exclusive to inclusive corners as in RectOf, which reads only the
    // "rect" member.
    EXPECT_EQ(QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1))
                  .contains(here.left() + 3, here.bottom() - 4),
              true);
}

TEST(RenderTool, DemoDrawnOnTheQtCanvasHasRedAndBlueWhereTheRunsAre) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("demo.png");
    // Trace and image come from one run, so the traced rectangles belong to exactly these pixels.
    const ToolRun run = RunTool(kDemoRect + QStringList{"--trace", "--png", png, kDemo});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Without --size the image follows from --rect: 138 + 8 = 146 wide and 134 + 8 = 142 high.
    EXPECT_EQ(image.size(), QSize(146, 142)) << "the rectangle's right and bottom plus 8";

    const QRect red = RectOf(run.Text("all "));
    const QRect anchor = RectOf(run.Text("here"));
    const QRect bold = RectOf(run.Text("More "));
    EXPECT_EQ(red.top(), 23) << "the second line's band";
    // The limit of 10 is low on purpose of the check: it proves that letters in this colour are
    // there without depending on the font's shapes.
    EXPECT_GT(CountPixels(image, red, Red), 10);
    EXPECT_GT(CountPixels(image, anchor, Blue), 10);
    EXPECT_GT(CountPixels(image, bold, Black), 10);
    // The opposite check: a run must not contain the colour of another one.
    EXPECT_EQ(CountPixels(image, anchor, Red), 0);
    EXPECT_EQ(CountPixels(image, bold, Blue), 0);
    // Nothing red outside the red runs ("all " and "tags").
    QRegion redRuns;
    for (const QJsonObject& text : run.Texts()) {
        // Joins the rectangles of the red runs into one region, against which every pixel of the
        // image is then tested.
        if (text.value("color").toInt() == 0x0000FF) redRuns += RectOf(text);
    }
    int redOutside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            redOutside += Red(image.pixel(x, y)) && !redRuns.contains(QPoint(x, y));
        }
    }
    EXPECT_EQ(redOutside, 0);
}

// The device pixel ratio makes the image larger and nothing else: the trace and
// the report are in layout pixels, the same as at one device pixel per pixel.
TEST(RenderTool, DevicePixelRatioEnlargesOnlyTheImage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The size is fixed so that the expected image sizes are simply 150 times the ratio.
    const QStringList common = kDemoRect + QStringList{"--trace", "--size", "150,150"};
    const ToolRun one = RunTool(common + QStringList{"--png", dir.filePath("1.png"), kDemo});
    ASSERT_EQ(one.ExitCode, 0) << one.Err.constData();
    struct Case {
        const char* Ratio;
        QSize Size;
    };
    // 150 * 1.25 is 187.5, and the image is expected to be rounded up to 188 so that no part of
    // the layout is cut off.
    for (const Case& c : {Case{"2", QSize(300, 300)}, Case{"1.5", QSize(225, 225)},
                          Case{"1.25", QSize(188, 188)}}) {
        SCOPED_TRACE(c.Ratio);
        const QString png = dir.filePath(QStringLiteral("%1.png").arg(c.Ratio));
        const ToolRun run =
            RunTool(common + QStringList{"--device-pixel-ratio", c.Ratio, "--png", png, kDemo});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
        // Compares the whole output byte by byte, both the trace and the report.
        EXPECT_EQ(run.Out, one.Out);
        const QImage image(png);
        EXPECT_EQ(image.size(), c.Size);
        const QRect bold = RectOf(run.Text("More "));
        // Taken from the real width, so for "1.25" it is 188 / 150, slightly more than 1.25.
        const qreal ratio = c.Size.width() / 150.0;
        // Rounds outwards to include pixels that are only partly covered: a left edge at 15 with
        // ratio 1.5 lies at 22.5 and becomes 22. The + 1 and - 1 go from QRect's inclusive right
        // and bottom to exclusive edges and back.
        const QRect boldInDevicePixels(
            QPoint(qFloor(bold.left() * ratio), qFloor(bold.top() * ratio)),
            QPoint(qCeil((bold.right() + 1) * ratio) - 1, qCeil((bold.bottom() + 1) * ratio) - 1));
        // The number of pixels grows with the area, so the limit does too: 40 at ratio 2.
        EXPECT_GT(CountPixels(image, boldInDevicePixels, Black), 10 * ratio * ratio);
    }
}

TEST(RenderTool, FixedMetricsLayoutIsStillPaintedIntoTheImage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("fixed.png");
    const ToolRun run = RunTool(
        kDemoRect + QStringList{"--metrics", "fixed", "--png", png, "--size", "200,160", kDemo});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(200, 160));
    // The band of the second line, as the fixed-metrics trace gives it: x 15, y 23, 123 wide and
    // 13 high.
    EXPECT_GT(CountPixels(image, QRect(15, 23, 123, 13), Black), 10);
}

// The rectangle is only 20 high, less than two lines of 13, yet all three lines count: 3 * 13 =
// 39. The widest is "three" with 5 * 6 = 30 pixels.
TEST(RenderTool, MeasureOnlyDrawsNothingAndMeasuresEveryLine) {
    const ToolRun run = RunTool(
        QStringList{"--metrics", "fixed", "--measure-only", "--trace", "--rect", "0,0,300,20"},
        "one<BR>two<BR>three");
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    ASSERT_EQ(run.Lines.size(), 1u);
    EXPECT_EQ(run.Report().value("totalHeight").toInt(), 39);
    EXPECT_EQ(run.Report().value("maxLineWidth").toInt(), 30);
}

TEST(RenderTool, BadCommandLinesExitWithTwoAndOneLineOfExplanation) {
    // Unknown options, missing or malformed values, numbers out of range, files that cannot be
    // read and a second markup file.
    const QStringList cases[] = {
        {"--bogus"},
        {"--rect", "1,2,3"},
        {"--rect", "a,b,c,d"},
        {"--point"},
        {"--font-color", "clNoSuchColour"},
        {"--anchor-color", "0xZZ"},
        {"--metrics", "wobbly"},
        {"--hover=yes"},
        {"--size", "0,10", "--png", "x.png"},
        {"/no/such/file.htm"},
        {"a.htm", "b.htm"},
        {"--picture", "NOEQUALS"},
        {"--picture", "X=/no/such/picture.ico"},
        {"--image-list", "/no/such/strip.png"},
        {"--ppi", "0"},
        {"--scale-images", "-1"},
        {"--device-pixel-ratio", "0"},
        {"--device-pixel-ratio", "two"},
    };
    for (const QStringList& arguments : cases) {
        // Valid markup is supplied each time, so the refusal can only be due to the arguments.
        const ToolRun run = RunTool(arguments, "text");
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        // Nothing may be printed ahead of a refusal, neither a trace nor a report.
        EXPECT_TRUE(run.Out.isEmpty()) << arguments.join(' ').toStdString();
        // One newline means one line of explanation, without a usage text after it.
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.constData();
        EXPECT_TRUE(run.Err.startsWith("htmlpopup-render: ")) << run.Err.constData();
    }
}

TEST(RenderTool, ColoursAreTakenAsNumbersOrNamesInAnyCase) {
    // The five spellings mean one colour: decimal 255 is 0xFF, and the lowest byte is red.
    for (const QString& color : QStringList{"clRed", "CLRED", "255", "0xff", "0x0000FF"}) {
        const ToolRun run =
            RunTool(QStringList{"--metrics", "fixed", "--trace", "--font-color", color}, "word");
        ASSERT_EQ(run.ExitCode, 0) << color.toStdString() << run.Err.constData();
        EXPECT_EQ(run.Text("word").value("color").toInt(), 0x0000FF) << color.toStdString();
    }
}

TEST(RenderTool, TextsAreReportedAsUtf8) {
    // The byte E9 is é in Windows-1252, the encoding assumed without --utf8, and the euro sign
    // comes from an entity. Both must leave the tool as UTF-8, and the quotation marks must
    // survive JSON's escaping.
    const ToolRun run =
        RunTool(QStringList{"--metrics", "fixed", "--trace"}, QByteArray("caf\xE9 &euro;\"q\""));
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    EXPECT_TRUE(run.Report()
                    .value("plainText")
                    .toString()
                    .startsWith(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\"q\"")));
}

// With --utf8 the markup is UTF-8 and the report gives its texts back byte for
// byte (plainText holds the text of both passes of the line); invalid bytes are
// reported as U+FFFD, so that the JSON stays valid.
TEST(RenderTool, Utf8TextsComeBackAsGiven) {
    const QByteArray target = "https://example.com/stra\u00DFe/\u65E5\u672C";
    // Widths go by characters, not bytes. The six Cyrillic letters and the space take 7 * 6 = 42
    // pixels after the one-pixel start, so the anchor begins at 43; counting their 13 bytes would
    // put it at 79. The number at the end names a character beyond 16 bits, which has to come back
    // whole.
    const QByteArray text = "\u041F\u0440\u0438\u0432\u0435\u0442 <a href=\"" + target +
                            "\">\u65E5\u672C\u8A9E</a> &#x1F600;";
    const QByteArray plain = "\u041F\u0440\u0438\u0432\u0435\u0442 \u65E5\u672C\u8A9E \U0001F600";
    // Fixed metrics: the anchor's three characters lie from 43 to 61.
    const ToolRun hit = RunTool(QStringList{"--utf8", "--metrics", "fixed", "--hit-test-only",
                                            "--trace", "--point", "50,5"},
                                text);
    ASSERT_EQ(hit.ExitCode, 0) << hit.Err.constData();
    EXPECT_TRUE(hit.Report().value("result").toBool());
    EXPECT_EQ(hit.Report().value("anchorAtPoint").toString().toUtf8(), target);
    EXPECT_EQ(hit.Report().value("plainText").toString().toUtf8(), plain + plain);

    const ToolRun traced = RunTool(QStringList{"--utf8", "--trace"}, text);
    ASSERT_EQ(traced.ExitCode, 0) << traced.Err.constData();
    QString drawn;
    for (const QJsonObject& run : traced.Texts()) drawn += run.value("text").toString();
    // Drawn text appears once in the trace, whereas plainText holds it twice.
    EXPECT_EQ(drawn.toUtf8(), plain);
    // The object is found only if the anchor's three characters were drawn as one run.
    EXPECT_FALSE(traced.Text(QString::fromUtf8("\u65E5\u672C\u8A9E")).isEmpty());

    // FF can never occur in UTF-8, and E6 97 is the start of a three-byte character cut short by
    // the z. Each of the three bytes gets a U+FFFD of its own.
    const ToolRun invalid = RunTool(QStringList{"--utf8", "--trace"}, "a\xFF\xE6\x97z");
    ASSERT_EQ(invalid.ExitCode, 0) << invalid.Err.constData();
    EXPECT_EQ(invalid.Report().value("plainText").toString(),
              QString::fromUtf8("a\uFFFD\uFFFD\uFFFDz").repeated(2));
    EXPECT_FALSE(invalid.Text(QString::fromUtf8("a\uFFFD\uFFFD\uFFFDz")).isEmpty());

    // Without --utf8 the same bytes are Windows-1252 characters.
    const ToolRun bytes = RunTool(QStringList{"--metrics", "fixed"}, "\u00E9");
    EXPECT_EQ(bytes.Report().value("plainText").toString(),
              QString::fromUtf8("\u00C3\u00A9").repeated(2));
}

}  // namespace

// The image options: an image list from a strip, container pictures, locations,
// the device's pixels per inch and stretched image-list images.
TEST(RenderTool, ImagesComeFromTheListTheContainerAndLocations) {
    QTemporaryDir folder;
    // Wide enough for two images of 16 x 16, which the markup names IDX:0 and IDX:1.
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    const QString stripPath = folder.filePath("Strip.png");
    ASSERT_TRUE(strip.save(stripPath));
    const QString icon = QStringLiteral(HTMLPOPUP_SOURCE_DIR "/demo/info.ico");
    const QStringList common = {"--metrics", "fixed",     "--trace",     "--image-list",
                                stripPath,   "--picture", "Info=" + icon};
    // Collects the rectangles of the images in drawing order.
    auto images = [](const ToolRun& run) {
        std::vector<QJsonArray> rects;
        for (const QJsonObject& line : run.Lines)
            if (line.value("op").toString() == "image")
                rects.push_back(line.value("rect").toArray());
        return rects;
    };
    auto rect = [](int l, int t, int r, int b) { return QJsonArray{l, t, r, b}; };

    // Image 1 of the strip at 120 ppi: drawn 16 x 16, laid out 20 x 20.
    ToolRun run = RunTool(common + QStringList{"--ppi", "120"}, "<IMG src=\"IDX:1\">x");
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    ASSERT_EQ(images(run).size(), 1u);
    EXPECT_EQ(images(run)[0], rect(1, 0, 17, 16));
    // The layout width is 16 * 120 / 96 = 20, so the text starts at 1 + 20 = 21 although the image
    // itself ends at 17.
    EXPECT_EQ(run.Text("x").value("rect").toArray()[0].toInt(), 21);

    run = RunTool(common + QStringList{"--scale-images", "1.5"}, "<IMG src=\"IDX:0\">");
    ASSERT_EQ(images(run).size(), 1u);
    // Here the drawn size grows as well: 16 * 1.5 = 24, from 1 to 25.
    EXPECT_EQ(images(run)[0], rect(1, 0, 25, 24));

    // The container by name, a resource of the tool and a file, in any letter case.
    const QString file = "FILE://" + QString(icon).toUpper();
    run = RunTool(common,
                  "<IMG src=\"info\"><IMG src=\"res://Info\"><IMG src=\"" + file.toUtf8() + "\">");
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    ASSERT_EQ(images(run).size(), 3u);
    // Three images of 32 pixels side by side, starting at 1, 33 and 65. A source that was not
    // found would break the row.
    EXPECT_EQ(images(run)[0], rect(1, 0, 33, 32));
    EXPECT_EQ(images(run)[1], rect(33, 0, 65, 32));
    EXPECT_EQ(images(run)[2], rect(65, 0, 97, 32));
}

// An icon file whose 65,535 directory records all name one 32 x 32 image (the
// record Qt writes, repeated, its offset moved past the longer directory).
QByteArray IconOfOneImageNamedByEveryRecord() {
    // Lets Qt write a proper icon with one image, then rebuilds it as 4 bytes of header, a new
    // count, the repeated records and the unchanged image data.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ICO");
    // The largest number the directory's 16-bit count can hold.
    constexpr int kRecords = 65535;
    // The file header takes 6 bytes and a record 16, with the image's offset in the record's last
    // four bytes.
    QByteArray record = written.mid(6, 16);
    // The image data now follows the whole directory: 6 + 16 * 65535 = 1048566, or 0xFFFF6, stored
    // low byte first as F6 FF 0F 00.
    const quint32 offset = 6 + 16 * kRecords;
    for (int i = 0; i < 4; ++i) record[12 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    QByteArray icon = written.left(4);
    icon += QByteArray("\xFF\xFF", 2);
    icon += record.repeated(kRecords);
    // Skips the old header and its single record; what is left is the image data.
    icon += written.mid(6 + 16);
    return icon;
}

// The tool draws such an icon from its one image, named on the command line and
// by a "FILE://" location.
TEST(RenderTool, AnIconOfOneImageNamedByEveryRecordIsDrawnFromIt) {
    QTemporaryDir folder;
    QFile file(folder.filePath("many.ico"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(IconOfOneImageNamedByEveryRecord());
    // Closed before the tool starts, so that all of the data is on disk.
    file.close();
    const QByteArray location = "FILE://" + file.fileName().toUpper().toUtf8();
    const ToolRun run =
        RunTool({"--metrics", "fixed", "--trace", "--picture", "P=" + file.fileName()},
                "<IMG src=\"P\"><IMG src=\"" + location + "\">");
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    std::vector<QRect> drawn;
    for (const QJsonObject& line : run.Lines)
        if (line.value("op").toString() == "image") drawn.push_back(RectOf(line));
    // These QRects are given as x, y, width and height: both pictures are 32 x 32, and the second
    // starts where the first ends, at 1 + 32 = 33.
    EXPECT_EQ(drawn, (std::vector<QRect>{QRect(1, 0, 32, 32), QRect(33, 0, 32, 32)}));
}

// Picture files named on the command line are read as the markup's are: a pipe,
// a device or a folder is refused at once with the reason, and so is the first
// of them an image-list file names. A file in another format than its suffix
// says is still read by its content.
TEST(RenderTool, PictureFilesThatAreNoRegularFilesAreRefusedAtOnce) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.png");
    // Nothing ever writes to this pipe, so a tool that simply opened it for reading would hang.
    // /dev/zero below would never come to an end.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {pipe, QStringLiteral("/dev/zero"), folder.path()}) {
        for (const QString& option :
             {QStringLiteral("--picture"), QStringLiteral("--image-list")}) {
            // --picture takes NAME=path, --image-list a bare path.
            const QString value = option == "--picture" ? "P=" + path : path;
            const ToolRun run = RunTool({option, value}, "<IMG src=\"P\">");
            EXPECT_EQ(run.ExitCode, 2) << value.toStdString();
            EXPECT_TRUE(run.Err.endsWith(": not a regular file\n")) << run.Err.constData();
        }
    }

    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString misnamed = folder.filePath("red.ico");
    // PNG data under the suffix of an icon.
    ASSERT_TRUE(red.save(misnamed, "PNG"));
    const ToolRun run =
        RunTool({"--metrics", "fixed", "--image-list", misnamed}, "<IMG src=\"IDX:0\">");
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    // The line is as wide as the one 16-pixel image, which shows that the file was read despite
    // its suffix.
    EXPECT_EQ(run.Report().value("maxLineWidth").toInt(), 16);
}
