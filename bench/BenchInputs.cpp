/*
 * Builds the same demo content as markup, as HTML and as plain words, so that implementations with
 * different input formats can be timed on equal work. The repeated texts append one demo unit as
 * often as the size of the markup unit dictates, which keeps all three forms at the same number of
 * repetitions. The wording is written out separately for each form, so a change to one has to be
 * made in the others too. The picture is decoded through the picture container and then copied
 * into a QImage for the peers.
 */
#include "BenchInputs.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include "FontResolver.h"
#include "PopupBackground.h"

namespace htmlpopup::bench {

namespace {

const char kDemoTarget[] = "https://example.com/htmlpopup/tags";

// Rounds up, so the repeated text has at least `bytes` bytes: 10 bytes in units of 4 give (10 + 3)
// / 4 = 3. Zero bytes still give one repetition. `unit` must not be 0.
size_t RepetitionsFor(size_t bytes, size_t unit) {
    return std::max<size_t>(1, (bytes + unit - 1) / unit);
}

// A 16 x 16 icon drawn here when the source tree has no demo icon.
QByteArray MadeInfoIcon() {
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the corners outside the circle must be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor(0x20, 0x60, 0xD0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 16, 16);
    painter.fillRect(7, 6, 2, 7, Qt::white);
    painter.fillRect(7, 3, 2, 2, Qt::white);
    // Painting has to end before the image is encoded below. The result is PNG data, so it goes
    // through the same stream loading as the icon file.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The fallback depends on the file opening, not on its content: an empty file that opens gives
// empty bytes.
QByteArray InfoIconBytes() {
    QFile file(QStringLiteral(HTMLPOPUP_SOURCE_DIR "/demo/info.ico"));
    if (file.open(QIODevice::ReadOnly)) return file.readAll();
    return MadeInfoIcon();
}

// Splits at runs of white space. Skipping empty parts drops the empty string that the trailing
// space of DemoPlainText would otherwise leave at the end.
QStringList WordsOf(const QString& plain) {
    return plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString DemoPlainText() {
    return QStringLiteral(
        "More help on all tags that can be used is available. "
        "Click here for a reference on all tags that can be used. ");
}

}  // namespace

std::string DemoMarkup() {
    return std::string("<IMG src=\"INFO\">\r\n") +
           "<B>More help on <FONT color=\"#FF0000\">all tags</FONT> that can be used is "
           "available.</B><BR>\r\n" +
           "Click <A href=\"" + kDemoTarget +
           "\">here</A> for a reference on all tags that can be used.\r\n" + "\r\n";
}

QString DemoHtml() {
    // Here each CR LF and each BR of the markup becomes one br, because HTML treats a line end as
    // mere white space. The bold line ends in BR and CR LF, hence two br. The source name is lower
    // case, as LitehtmlContainer compares it exactly.
    return QStringLiteral("<img src=\"info\"><br>") +
           "<b>More help on <font color=\"#FF0000\">all tags</font> that can be used is "
           "available.</b><br><br>" +
           "Click <a href=\"" + kDemoTarget +
           "\">here</a> for a reference on all tags that can be used.<br><br>";
}

namespace {

// The demo's lines in another language: before, in and after the red words;
// before, in and after the anchor.
struct DemoLines {
    const char* BoldStart;
    const char* Red;
    const char* BoldEnd;
    const char* ClickStart;
    const char* Anchor;
    const char* ClickEnd;
};

// Any value other than German gives the Japanese lines, so a new Translation needs its own branch
// here. TranslatedDemoHtml decodes these strings as UTF-8.
DemoLines LinesOf(Translation translation) {
    if (translation == Translation::German)
        return {"Weitere Hilfe zu ",
                "allen Tags",
                ", die verwendet werden k\u00F6nnen, ist verf\u00FCgbar.",
                "Klicken Sie ",
                "hier",
                " f\u00FCr eine \u00DCbersicht \u00FCber alle verwendbaren Tags."};
    return {"\u4F7F\u3048\u308B",
            "\u3059\u3079\u3066\u306E\u30BF\u30B0",
            "\u306B\u3064\u3044\u3066\u306E\u8A73\u3057\u3044\u30D8\u30EB\u30D7\u304C"
            "\u3042\u308A\u307E\u3059\u3002",
            "\u4F7F\u3048\u308B\u3059\u3079\u3066\u306E\u30BF\u30B0\u306E\u8AAC\u660E"
            "\u306F",
            "\u3053\u3061\u3089",
            "\u3092\u30AF\u30EA\u30C3\u30AF\u3057\u3066\u304F"
            "\u3060\u3055\u3044\u3002"};
}

}  // namespace

std::string TranslatedDemoMarkup(Translation translation) {
    const DemoLines lines = LinesOf(translation);
    return std::string("<IMG src=\"INFO\">\r\n") + "<B>" + lines.BoldStart +
           "<FONT color=\"#FF0000\">" + lines.Red + "</FONT>" + lines.BoldEnd + "</B><BR>\r\n" +
           lines.ClickStart + "<A href=\"" + kDemoTarget + "\">" + lines.Anchor + "</A>" +
           lines.ClickEnd + "\r\n\r\n";
}

QString TranslatedDemoHtml(Translation translation) {
    const DemoLines lines = LinesOf(translation);
    return QStringLiteral("<img src=\"info\"><br><b>") + QString::fromUtf8(lines.BoldStart) +
           "<font color=\"#FF0000\">" + QString::fromUtf8(lines.Red) + "</font>" +
           QString::fromUtf8(lines.BoldEnd) + "</b><br><br>" + QString::fromUtf8(lines.ClickStart) +
           "<a href=\"" + kDemoTarget + "\">" + QString::fromUtf8(lines.Anchor) + "</a>" +
           QString::fromUtf8(lines.ClickEnd) + "<br><br>";
}

std::string RepeatedMarkup(size_t bytes) {
    const std::string unit = DemoMarkup();
    std::string text;
    const size_t count = RepetitionsFor(bytes, unit.size());
    text.reserve(unit.size() * count);
    for (size_t i = 0; i < count; ++i) text += unit;
    return text;
}

QString RepeatedHtml(size_t bytes) {
    const QString unit = DemoHtml();
    // Counts by the markup's size, not the HTML's, so that both texts hold the same number of
    // units. The HTML's own length therefore differs from `bytes`.
    const size_t count = RepetitionsFor(bytes, DemoMarkup().size());
    QString html;
    html.reserve(static_cast<qsizetype>(unit.size() * count));
    for (size_t i = 0; i < count; ++i) html += unit;
    return html;
}

QStringList RepeatedWords(size_t bytes) {
    const QStringList unit = DemoWords();
    // The same count as in RepeatedMarkup, so the words match that text.
    const size_t count = RepetitionsFor(bytes, DemoMarkup().size());
    QStringList words;
    for (size_t i = 0; i < count; ++i) words += unit;
    return words;
}

QStringList DemoWords() {
    return WordsOf(DemoPlainText());
}

TFont DemoFont() {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Size = 8;
    font.Color = clWindowText;
    return font;
}

QFont DemoQtFont() {
    return FontResolver::Resolve(DemoFont(), 96)->Font();
}

DemoPictures::DemoPictures() : Container(std::make_unique<TPictureContainer>(nullptr)) {
    TPictureItem* item = Container->Items().Add();
    item->Name = "INFO";
    QByteArray bytes = InfoIconBytes();
    // QBuffer reads from `bytes` without owning it, so the array has to live until the load is
    // done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    item->Picture().LoadFromStream(&buffer);
    // When the picture gives no bitmap, Info stays a null image.
    if (const Bitmap* pixels = item->Picture().DecodedBitmap()) {
        Info = QImage(reinterpret_cast<const uchar*>(pixels->Pixels.data()), pixels->Width,
                      pixels->Height, pixels->Width * 4, QImage::Format_ARGB32_Premultiplied)
                   .copy();
    }
}

TRect DemoTextRect() {
    return TextRectangle(TSize{kDemoPopupSize, kDemoPopupSize}, kDemoBorderSize);
}

}  // namespace htmlpopup::bench
