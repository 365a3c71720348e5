// Loading pictures by location: "RES://" names of the program's raw-data
// resources (the test program carries them under ":/rcdata"), "FILE://" paths in
// any letter case (also as the folders change), and other schemes, which start a thread that does
// nothing or are only remembered.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include "DownLoadThread.h"
#include "GifFixtures.h"
#include "HTMLPicture.h"
#include "LocationPaths.h"
#include "PictureTestSupport.h"
#include "Resources.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::InfoIconBytes;
using testing::LoadBytes;
using testing::RaisedMessage;

class PictureLocationTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
};

TEST_F(PictureLocationTest, ResourcesAreFoundWhateverTheirCase) {
    const struct {
        const char* Reference;
        const char* Key;
        bool Loaded;
    } cases[] = {
        {"res://info", "RES://INFO", true},  // the resource is named "Info"
        {"Res://Twin", "RES://TWIN", true},  // "TWIN" sorts before "twin" (no image)
        {"RES://missing", "RES://MISSING", false},
        {"RES://", "RES://", false},
        {"res://sub/info", "RES://SUB/INFO", false},  // not a name of its own
        {"RES://../RCDATA/INFO", "RES://../RCDATA/INFO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reference);
        THTMLPicture picture;
        EXPECT_NO_THROW(picture.LoadFromLocation(c.Reference));
        EXPECT_EQ(picture.CacheKey(), c.Key);
        EXPECT_EQ(!picture.Empty(), c.Loaded);
        EXPECT_EQ(picture.SourceBytes(), c.Loaded ? InfoIconBytes() : QByteArray());
        EXPECT_EQ(picture.Width(), c.Loaded ? 32 : 0);
    }
}

TEST_F(PictureLocationTest, FindRawDataResourceRejectsPathsOutOfItsFolder) {
    EXPECT_EQ(FindRawDataResource("iNfO"), ":/rcdata/Info");
    EXPECT_EQ(FindRawDataResource(""), "");
    EXPECT_EQ(FindRawDataResource("sub/Info"), "");
    EXPECT_EQ(FindRawDataResource(".."), "");
    EXPECT_TRUE(QFile::exists(":/rcdata/sub/Info"));  // there, but not by name
}

TEST_F(PictureLocationTest, AResourceThatIsNoImageRaisesAfterTheKeyIsSet) {
    THTMLPicture picture;
    EXPECT_EQ(RaisedMessage([&] { picture.LoadFromLocation("res://broken"); }),
              "Could not load image. Invalid format");
    EXPECT_EQ(picture.CacheKey(), "RES://BROKEN");
    EXPECT_FALSE(picture.Empty());
}

TEST_F(PictureLocationTest, LoadFromResourceRaisesOnChangeAndIgnoresUnknownNames) {
    THTMLPicture picture;
    int changes = 0;
    picture.OnChange = [&](TGraphic*) { ++changes; };
    picture.LoadFromResource("nothing by this name");
    EXPECT_TRUE(picture.Empty());
    picture.LoadFromResource("INFO");
    EXPECT_EQ(picture.SourceBytes(), InfoIconBytes());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picture.CacheKey(), "");  // only locations set the key
}

class FileLocationTest : public PictureLocationTest {
protected:
    void SetUp() override {
        PictureLocationTest::SetUp();
        ASSERT_TRUE(QDir(folder_.path()).mkpath("Pics/Sub"));
        QFile file(folder_.filePath("Pics/Sub/Info.Ico"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(InfoIconBytes());
    }
    std::string Reference(const std::string& scheme, const std::string& rest) {
        return scheme + folder_.path().toStdString() + rest;
    }
    QTemporaryDir folder_;
};

TEST_F(FileLocationTest, UpperCasedPathsFindMixedCaseFiles) {
    for (const std::string scheme : {"file://", "FILE://", "File://"}) {
        SCOPED_TRACE(scheme);
        THTMLPicture picture;
        const std::string reference = Reference(scheme, "/pics/sub/info.ico");
        picture.LoadFromLocation(reference);
        EXPECT_EQ(picture.CacheKey(), UpperCaseAscii(reference));
        EXPECT_FALSE(picture.Empty());
        EXPECT_EQ(picture.SourceBytes(), InfoIconBytes());
    }
}

TEST_F(FileLocationTest, MissingFilesAndEmptyPathsLoadNothing) {
    THTMLPicture picture;
    picture.LoadFromLocation(Reference("file://", "/pics/none.ico"));
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.CacheKey(), UpperCaseAscii(Reference("file://", "/pics/none.ico")));

    THTMLPicture bare;
    bare.LoadFromLocation("file://");
    EXPECT_EQ(bare.CacheKey(), "FILE://");
    EXPECT_TRUE(bare.Empty());
}

// A picture that notes the files it is asked to load, and loads them as its base.
class NotingPicture : public THTMLPicture {
public:
    void LoadFromFile(const QString& fileName) override {
        Files.push_back(fileName.toStdString());
        THTMLPicture::LoadFromFile(fileName);
    }
    std::vector<std::string> Files;
};

// A "FILE://" location runs the overridable LoadFromFile once, with the file it
// names, or with its path as given when no file matches; the base then leaves
// the picture empty.
TEST_F(FileLocationTest, LocationsLoadThroughTheOverridableLoadFromFile) {
    const std::string root = folder_.path().toStdString();
    const std::string upperRoot = folder_.path().toUpper().toStdString();
    const struct {
        std::string Rest;
        std::string File;
        bool Loaded;
    } cases[] = {
        {"/pics/sub/info.ico", root + "/Pics/Sub/Info.Ico", true},
        {"/pics/sub/none.ico", upperRoot + "/PICS/SUB/NONE.ICO", false},
        {"/none/info.ico", upperRoot + "/NONE/INFO.ICO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rest);
        NotingPicture picture;
        LoadBytes(picture, InfoIconBytes());
        picture.LoadFromLocation(Reference("file://", c.Rest));
        EXPECT_EQ(picture.Files, std::vector<std::string>{c.File});
        EXPECT_EQ(picture.Empty(), !c.Loaded);
        EXPECT_EQ(picture.SourceBytes(), InfoIconBytes());  // the old bytes stay
    }
    NotingPicture bare;
    bare.LoadFromLocation("file://");
    EXPECT_TRUE(bare.Files.empty());
}

TEST_F(FileLocationTest, ResolvingPrefersTheExactNameThenTheFirstInSortedOrder) {
    const QDir dir(folder_.path());
    for (const char* name : {"aB", "Ab", "exact", "EXACT"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString root = folder_.path();
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/AB"), root + "/Ab");
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/EXACT"), root + "/EXACT");
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/Exact"), root + "/EXACT");
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/PICS/SUB/INFO.ICO"), root + "/Pics/Sub/Info.Ico");
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/PICS/NONE/INFO.ICO"), root + "/Pics/NONE/INFO.ICO");
    EXPECT_EQ(ResolvePathIgnoringCase(root + "//PICS/"), root + "/Pics");
    // Only a path whose every component matches names a file.
    EXPECT_EQ(FindPathIgnoringCase(root + "/PICS/SUB/INFO.ICO"), root + "/Pics/Sub/Info.Ico");
    EXPECT_EQ(FindPathIgnoringCase(root + "/PICS/NONE/INFO.ICO"), std::nullopt);
    EXPECT_EQ(FindPathIgnoringCase(root + "/PICS/SUB/NONE.ICO"), std::nullopt);
}

// Waits, at most five seconds, until the folder's last change lies 200 ms back,
// longer than a folder must rest before its names are kept.
bool WaitUntilSettled(const QString& folder) {
    for (int i = 0; i < 250; ++i) {
        struct stat status {};
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0) return false;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const auto ns = [](const timespec& t) {
            return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
        };
        if (ns(now) - std::max(ns(status.st_mtim), ns(status.st_ctim)) > 200000000) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A folder's names are read once and kept while it is unchanged: names added,
// removed or renamed afterwards are seen by the next search all the same.
TEST_F(FileLocationTest, KeptFolderNamesFollowChangesToTheFolder) {
    QDir dir(folder_.path());
    const QString root = folder_.path();
    QFile(dir.filePath("Old.png")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(WaitUntilSettled(root));
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/OLD.PNG"), root + "/Old.png");
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/NEW.PNG"), root + "/NEW.PNG");

    QFile(dir.filePath("New.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/NEW.PNG"), root + "/New.png");

    ASSERT_TRUE(WaitUntilSettled(root));
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/OLD.PNG"), root + "/Old.png");
    ASSERT_TRUE(dir.rename("Old.png", "OLD.png"));
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/OLD.PNG"), root + "/OLD.png");
    ASSERT_TRUE(dir.remove("New.png"));
    EXPECT_EQ(ResolvePathIgnoringCase(root + "/NEW.PNG"), root + "/NEW.PNG");
}

TEST_F(FileLocationTest, NonAsciiLettersKeepTheirCase) {
    // "café.gif" on disk; the reference is Windows-1252 and only a-z are raised.
    QFile file(folder_.filePath(QString::fromUtf8("caf\xC3\xA9.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing::ToQByteArray(testing::MakeGif(2, 2, {{0, 0, 2, 2, 1, false}})));
    file.close();

    THTMLPicture lower;
    lower.LoadFromLocation(Reference("file://", "/caf\xE9.gif"));
    EXPECT_FALSE(lower.Empty());
    THTMLPicture upper;
    upper.LoadFromLocation(Reference("file://", "/CAF\xC9.GIF"));  // É is not é
    EXPECT_TRUE(upper.Empty());
}

// Waits, a bounded time, until every started download thread has ended.
bool DownloadThreadsFinish() {
    for (int i = 0; i < 2000; ++i) {
        if (TDownLoadThread::FinishedCount() == TDownLoadThread::StartedCount()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(PictureLocationTest, OtherSchemesInTheBackgroundStartOneThreadAndChangeNothingElse) {
    THTMLPicture picture;
    LoadBytes(picture, InfoIconBytes());
    const int started = TDownLoadThread::StartedCount();
    picture.LoadFromLocation("http://example.invalid/a.gif");
    EXPECT_EQ(TDownLoadThread::StartedCount(), started + 1);
    EXPECT_TRUE(picture.DownloadPending());
    EXPECT_EQ(picture.PendingLocation(), "HTTP://EXAMPLE.INVALID/A.GIF");
    EXPECT_EQ(picture.CacheKey(), "");

    picture.LoadFromLocation("ftp://other");
    EXPECT_EQ(TDownLoadThread::StartedCount(), started + 1);
    EXPECT_EQ(picture.PendingLocation(), "HTTP://EXAMPLE.INVALID/A.GIF");

    EXPECT_TRUE(DownloadThreadsFinish());
    EXPECT_EQ(picture.SourceBytes(), InfoIconBytes());
    EXPECT_FALSE(picture.Empty());
    EXPECT_TRUE(picture.DownloadPending());
}

TEST_F(PictureLocationTest, OtherSchemesInTheForegroundAreOnlyRemembered) {
    THTMLPicture picture;
    picture.SetLoadInBackground(false);
    const int started = TDownLoadThread::StartedCount();
    picture.LoadFromLocation("http://Example.invalid/B.gif");
    EXPECT_EQ(TDownLoadThread::StartedCount(), started);
    EXPECT_FALSE(picture.DownloadPending());
    EXPECT_EQ(picture.PendingLocation(), "HTTP://EXAMPLE.INVALID/B.GIF");
    EXPECT_EQ(picture.CacheKey(), "HTTP://EXAMPLE.INVALID/B.GIF");
    EXPECT_TRUE(picture.Empty());
}

// The program may end while download threads still run: nothing may crash or
// leak (the sanitizer build checks the leaks at this exit).
TEST(DownLoadThreadDeathTest, TheProgramCanEndWhileThreadsRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 50; ++i) {
                auto* picture = new THTMLPicture;
                picture->LoadFromLocation("http://x/" + std::to_string(i));
                delete picture;  // the thread does not touch it
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace htmlpopup
