/*
 * Checks how a text becomes an icon index and an index becomes a bitmap. A well-formed integer is
 * its own index; other text is looked up as a file name, on disk if it exists and by its extension
 * if not. Fixed icons take the first indexes, and theme icons met later are added after them, so a
 * lookup can lengthen the list. For that reason each fixture test has its own list, while the last
 * test uses the process-wide one through its interface.
 */
#include "FileIcons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <string>

#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

// Any pixel whose alpha, the top byte, is not zero counts, even a nearly transparent one; only a
// wholly transparent bitmap fails.
bool HasOpaquePixels(const Bitmap& bitmap) {
    for (std::uint32_t pixel : bitmap.Pixels)
        if ((pixel >> 24) != 0) return true;
    return false;
}

class FileIconsTest : public ::testing::Test {
protected:
    // The members are constructed before SetUp runs, so the FileIcons constructor can come before
    // the application object exists. Anything in it that needs the application has to wait for the
    // first lookup or drawing.
    void SetUp() override {
        EnsureQtApplication();
        ASSERT_TRUE(dir.isValid());
    }
    // A fresh list, so the indexes handed out are this test's alone.
    FileIcons icons;
    // Deleted with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(FileIconsTest, AWellFormedIntegerIsTheIndexItself) {
    // A sign and leading zeros are accepted, up to the largest 32-bit int. The number is not
    // checked against the list: -1 and 42 come back unchanged.
    const std::pair<std::string, int> cases[] = {
        {"0", 0},
        {"3", 3},
        {"+7", 7},
        {"007", 7},
        {"-1", -1},
        {"42", 42},
        {"2147483647", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(icons.IconIndex(c.first), c.second) << c.first;
    // Not integers: looked up as names, which have no type and get the generic file.
    for (const char* name : {"3a", " 3", "+", "-", "1e3", "99999999999", "0x10"})
        EXPECT_EQ(icons.IconIndex(name), FileIconIndex::GenericFile) << name;
    EXPECT_EQ(icons.IconIndex(""), FileIconIndex::GenericFile);
}

TEST_F(FileIconsTest, NamesThatDoNotExistGetTheIconTheirExtensionImplies) {
    const std::pair<std::string, int> cases[] = {
        {".TXT", FileIconIndex::TextFile},
        {"readme.txt", FileIconIndex::TextFile},
        {"NOTES.TXT", FileIconIndex::TextFile},
        {"c:\\docs\\x.txt", FileIconIndex::TextFile},
        {"main.cpp", FileIconIndex::TextFile},
        {"photo.png", FileIconIndex::Image},
        {".jpg", FileIconIndex::Image},
        {"song.mp3", FileIconIndex::Audio},
        {"clip.mp4", FileIconIndex::Video},
        {"setup.exe", FileIconIndex::Executable},
        {"pack.zip", FileIconIndex::Archive},
        {"letter.odt", FileIconIndex::Document},
        {"index.html", FileIconIndex::WebPage},
        {"nosuch.zzqq", FileIconIndex::GenericFile},
        {"noextension", FileIconIndex::GenericFile},
    };
    for (const auto& c : cases) {
        // A file of that name in the working directory would be judged by what is on disk, and the
        // case would no longer test the extension.
        ASSERT_FALSE(QFile::exists(QString::fromStdString(c.first))) << c.first;
        EXPECT_EQ(icons.IconIndex(c.first), c.second) << c.first;
    }
    // All these types are served by fixed icons, so no lookup may have added one.
    EXPECT_EQ(icons.IconCount(), FileIconIndex::FixedCount);
}

TEST_F(FileIconsTest, ExistingFilesAndFoldersAreAskedOnDisk) {
    EXPECT_EQ(icons.IconIndex(dir.path().toStdString()), FileIconIndex::Folder);
    ASSERT_TRUE(QDir(dir.path()).mkdir("plain.txt"));  // a folder, whatever its name says
    EXPECT_EQ(icons.IconIndex(dir.filePath("plain.txt").toStdString()), FileIconIndex::Folder);
    // A Windows-1252 name reaches the file system as Unicode.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("caf\xC3\xA9")));
    // The single byte E9 has to be decoded to the same character as the UTF-8 pair C3 A9 used to
    // make the folder, or the folder is not found.
    EXPECT_EQ(icons.IconIndex(dir.path().toStdString() + "/caf\xE9"), FileIconIndex::Folder);

    // Text in a file whose extension means nothing: its content tells.
    const QString notes = dir.filePath("notes.zzqq");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words\n");
    // Closing writes out the buffered text, so the lookup finds it on disk.
    file.close();
    EXPECT_EQ(icons.IconIndex(notes.toStdString()), FileIconIndex::TextFile);
    // Same extension, but no such file: there is no content to judge by, so the generic icon
    // remains.
    EXPECT_EQ(icons.IconIndex(dir.filePath("other.zzqq").toStdString()),
              FileIconIndex::GenericFile);
}

TEST_F(FileIconsTest, ANewThemeIconGetsTheNextIndexOnceAndKeepsIt) {
    // The theme may not be chosen until the first lookup, so a missing icon is checked again after
    // one before the test is skipped.
    if (!QIcon::hasThemeIcon("x-office-spreadsheet")) {
        icons.IconIndex("warm.up");  // lets the list choose its theme
        if (!QIcon::hasThemeIcon("x-office-spreadsheet"))
            GTEST_SKIP() << "the icon theme has no spreadsheet icon";
    }
    const int first = icons.IconIndex("sheet.ods");
    // The fixed icons fill 0 to FixedCount - 1, so the first added icon gets FixedCount itself.
    EXPECT_EQ(first, FileIconIndex::FixedCount);
    EXPECT_EQ(icons.IconName(first), "x-office-spreadsheet");
    EXPECT_EQ(icons.IconCount(), FileIconIndex::FixedCount + 1);
    // Another name of the same type must reuse the entry, and so must the index written as text;
    // the count below shows that neither added a second one.
    EXPECT_EQ(icons.IconIndex("OTHER.ODS"), first);
    EXPECT_EQ(icons.IconIndex(std::to_string(first)), first);
    EXPECT_EQ(icons.IconCount(), FileIconIndex::FixedCount + 1);
    EXPECT_TRUE(HasOpaquePixels(icons.IconBitmap(first, false)));
}

TEST_F(FileIconsTest, IconsAreSixteenOrThirtyTwoPixelsSquare) {
    EXPECT_EQ(icons.IconSize(false), (TSize{16, 16}));
    EXPECT_EQ(icons.IconSize(true), (TSize{32, 32}));
    for (int index = 0; index < FileIconIndex::FixedCount; ++index) {
        for (bool large : {false, true}) {
            const Bitmap bitmap = icons.IconBitmap(index, large);
            const int side = large ? 32 : 16;
            EXPECT_EQ(bitmap.Width, side) << index;
            EXPECT_EQ(bitmap.Height, side) << index;
            EXPECT_TRUE(HasOpaquePixels(bitmap)) << index << (large ? " large" : " small");
        }
    }
}

TEST_F(FileIconsTest, TheFolderIconComesFromTheIconTheme) {
    icons.IconIndex("warm.up");  // lets the list choose its theme
    ASSERT_TRUE(QIcon::hasThemeIcon("folder")) << "no icon theme with a folder icon is installed";
    for (int side : {16, 32}) {
        // A device pixel ratio of 1 and the premultiplied format make the theme's raw pixel values
        // comparable one by one with ours.
        const QImage theme = QIcon::fromTheme("folder")
                                 .pixmap(QSize(side, side), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(theme.size(), QSize(side, side));
        const Bitmap ours = icons.IconBitmap(FileIconIndex::Folder, side == 32);
        ASSERT_EQ(ours.Width, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ASSERT_EQ(ours.Pixel(x, y), theme.pixel(x, y)) << side << ": " << x << "," << y;
    }
    // Rules out a list that draws the same picture for every index.
    EXPECT_NE(icons.IconBitmap(FileIconIndex::Folder, false).Pixels,
              icons.IconBitmap(FileIconIndex::TextFile, false).Pixels);
}

TEST_F(FileIconsTest, SameNameSameIcon) {
    const int bare = icons.IconIndex(".TXT");
    const int named = icons.IconIndex("readme.txt");
    ASSERT_EQ(bare, named);
    EXPECT_EQ(icons.IconBitmap(bare, true).Pixels, icons.IconBitmap(named, true).Pixels);
}

TEST_F(FileIconsTest, IndexesBeyondTheListGiveEmptyBitmaps) {
    // Valid indexes end at IconCount() - 1, so the count itself is the first one beyond. IconIndex
    // passes numbers such as "-1" or "1000" through unchecked, so drawing has to cope with them.
    for (int index : {-1, icons.IconCount(), 1000}) {
        EXPECT_TRUE(icons.IconBitmap(index, false).IsNull()) << index;
        EXPECT_TRUE(icons.IconBitmap(index, true).IsNull()) << index;
        EXPECT_EQ(icons.IconName(index), "") << index;
    }
}

TEST_F(FileIconsTest, TheProcessWideSourceAnswersThroughTheRendererInterface) {
    // This list is shared by the whole process and may have grown through other lookups, so only
    // fixed indexes, plain numbers and sizes are checked here.
    const FileIconSource& source = SystemFileIcons();
    EXPECT_EQ(source.IconIndex("Report.TXT"), FileIconIndex::TextFile);
    EXPECT_EQ(source.IconIndex("3"), 3);
    EXPECT_EQ(source.IconSize(true), (TSize{32, 32}));
    EXPECT_TRUE(HasOpaquePixels(source.IconBitmap(FileIconIndex::Folder, true)));
}

}  // namespace
}  // namespace htmlpopup
