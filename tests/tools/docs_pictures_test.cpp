// The pictures of the markup reference (docs/markup.md) are what htmlpopup-render
// draws from their examples today: each one is drawn again into the build folder
// from the line of docs/markup/pictures.txt that names it and compared pixel by
// pixel with the committed picture. The reference shows each example's source
// beside its picture, so the sources must appear there as they are, and the folder
// holds nothing the list does not name.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QString kSourceDir = QStringLiteral(HTMLPOPUP_SOURCE_DIR);
const QString kExamplesDir = kSourceDir + QStringLiteral("/docs/markup");
const QString kReference = kSourceDir + QStringLiteral("/docs/markup.md");
const QString kList = kExamplesDir + QStringLiteral("/pictures.txt");
const QString kRedrawDir = QStringLiteral(HTMLPOPUP_BINARY_DIR "/docs-pictures");
const QString kTool = QStringLiteral(HTMLPOPUP_RENDER_TOOL);
const char kHowToFix[] = "run scripts/make-docs-pictures and look at the pictures it changed";

// One line of pictures.txt.
struct DocsPicture {
    QString Picture;  // file name in docs/markup
    QString Example;  // the example's file name in docs/markup
    QStringList Options;
};

// How GoogleTest names a picture in its messages.
void PrintTo(const DocsPicture& entry, std::ostream* out) {
    *out << entry.Picture.toStdString() << " from " << entry.Example.toStdString();
}

std::vector<DocsPicture> ReadPictureList() {
    std::vector<DocsPicture> list;
    QFile file(kList);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return list;
    const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList words = line.split(spaces, Qt::SkipEmptyParts);
        if (words.size() < 2 || words.front().startsWith('#')) continue;
        list.push_back(DocsPicture{words[0], words[1], words.mid(2)});
    }
    return list;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two images of the same size differ: how many pixels, and the rectangle
// that holds them.
struct Difference {
    int Pixels = 0;
    QRect Area;
};

Difference Compare(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    Difference difference;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            if (l[x] == r[x]) continue;
            ++difference.Pixels;
            difference.Area |= QRect(x, y, 1, 1);
        }
    }
    return difference;
}

std::string Describe(const QRect& r) {
    return QStringLiteral("%1,%2 to %3,%4")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right())
        .arg(r.bottom())
        .toStdString();
}

class DocsPictureTest : public ::testing::TestWithParam<DocsPicture> {};

TEST_P(DocsPictureTest, IsWhatTheToolDrawsFromItsExample) {
    const DocsPicture& entry = GetParam();
    ASSERT_TRUE(QDir().mkpath(kRedrawDir));
    const QString redrawn = kRedrawDir + '/' + entry.Picture;
    QFile::remove(redrawn);

    // Paths in the list are from the repository's root, as the script runs it.
    QProcess tool;
    tool.setWorkingDirectory(kSourceDir);
    tool.start(kTool, entry.Options + QStringList{QStringLiteral("--png"), redrawn,
                                                  QStringLiteral("docs/markup/") + entry.Example});
    ASSERT_TRUE(tool.waitForFinished(60000)) << "htmlpopup-render did not finish";
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();

    const std::string committedName = "docs/markup/" + entry.Picture.toStdString();
    const QImage now(redrawn);
    const QImage committed(kExamplesDir + '/' + entry.Picture);
    ASSERT_FALSE(now.isNull()) << "the tool wrote no picture to " << redrawn.toStdString();
    ASSERT_FALSE(committed.isNull()) << committedName << " is missing or unreadable; " << kHowToFix;
    ASSERT_TRUE(committed.size() == now.size())
        << committedName << " is " << committed.width() << " x " << committed.height()
        << ", the tool now draws " << now.width() << " x " << now.height() << "; " << kHowToFix;
    const Difference difference = Compare(committed, now);
    EXPECT_EQ(difference.Pixels, 0)
        << committedName << " is out of date: " << difference.Pixels << " pixels differ ("
        << Describe(difference.Area) << ") from " << redrawn.toStdString() << "; " << kHowToFix;
}

std::string PictureTestName(const ::testing::TestParamInfo<DocsPicture>& info) {
    std::string name = info.param.Picture.toStdString();
    for (char& c : name) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!word) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Current, DocsPictureTest, ::testing::ValuesIn(ReadPictureList()),
                         PictureTestName);

TEST(DocsPictures, ListNamesPicturesWithTheirExamples) {
    const std::vector<DocsPicture> list = ReadPictureList();
    ASSERT_FALSE(list.empty()) << kList.toStdString() << " is missing or lists no picture";
    QSet<QString> pictures;
    for (const DocsPicture& entry : list) {
        EXPECT_TRUE(entry.Picture.endsWith(QStringLiteral(".png"))) << entry.Picture.toStdString();
        EXPECT_FALSE(pictures.contains(entry.Picture))
            << entry.Picture.toStdString() << " is listed twice";
        pictures.insert(entry.Picture);
        EXPECT_TRUE(QFileInfo::exists(kExamplesDir + '/' + entry.Example))
            << entry.Picture.toStdString() << ": no example " << entry.Example.toStdString();
    }
}

TEST(DocsPictures, FolderHoldsOnlyListedPicturesAndExamples) {
    QSet<QString> listed{QStringLiteral("pictures.txt")};
    for (const DocsPicture& entry : ReadPictureList()) listed << entry.Picture << entry.Example;
    qint64 pictureBytes = 0;
    for (const QFileInfo& file : QDir(kExamplesDir).entryInfoList(QDir::Files)) {
        EXPECT_TRUE(listed.contains(file.fileName()))
            << "docs/markup/" << file.fileName().toStdString()
            << " is in no line of docs/markup/pictures.txt";
        if (file.suffix() == QStringLiteral("png")) pictureBytes += file.size();
    }
    // Pictures of a few hundred pixels a side, in a handful of colours.
    EXPECT_LT(pictureBytes, 512 * 1024) << "the pictures of docs/markup have grown large";
}

// Each line of an example is one line of a popup's text, which ends in CR LF.
TEST(DocsPictures, ExamplesEndEveryLineWithCarriageReturnAndLineFeed) {
    for (const DocsPicture& entry : ReadPictureList()) {
        const QByteArray text = ReadFile(kExamplesDir + '/' + entry.Example);
        ASSERT_FALSE(text.isEmpty()) << entry.Example.toStdString();
        EXPECT_TRUE(text.endsWith("\r\n")) << entry.Example.toStdString();
        EXPECT_EQ(text.count("\r\n"), text.count('\n'))
            << entry.Example.toStdString() << " has a line that ends without CR LF";
        EXPECT_EQ(text.count("\r\n"), text.count('\r'))
            << entry.Example.toStdString() << " has a CR without LF";
    }
}

TEST(DocsPictures, ReferenceShowsEachExampleWithItsPicture) {
    const QString reference = QString::fromUtf8(ReadFile(kReference));
    ASSERT_FALSE(reference.isEmpty()) << kReference.toStdString();
    for (const DocsPicture& entry : ReadPictureList()) {
        // Examples are Windows-1252 (their signs are written as references) or,
        // drawn with --utf8, UTF-8.
        const QByteArray bytes = ReadFile(kExamplesDir + '/' + entry.Example);
        QString source = entry.Options.contains(QStringLiteral("--utf8"))
                             ? QString::fromUtf8(bytes)
                             : QString::fromLatin1(bytes);
        source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QString block = QStringLiteral("```html\n") + source + QStringLiteral("```\n");
        EXPECT_TRUE(reference.contains(block))
            << "docs/markup.md does not show docs/markup/" << entry.Example.toStdString()
            << " as it is, in an html code block";
        const QString link = QStringLiteral("](markup/") + entry.Picture + ')';
        EXPECT_TRUE(reference.contains(link))
            << "docs/markup.md does not show markup/" << entry.Picture.toStdString();
    }
}

}  // namespace
