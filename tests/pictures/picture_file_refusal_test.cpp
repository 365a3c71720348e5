// Files a "FILE://" location or LoadFromFile may name that must not be read: a
// named pipe (opening it would wait for a writer), devices such as /dev/zero
// (reading would never end), folders, and regular files over the size limit,
// sparse or lying about their size. They load nothing, at once, as a missing file
// does; regular files within the limit, also through a symbolic link, load.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <string>

#include "FindPicture.h"
#include "HTMLPictureCache.h"
#include "LocationPaths.h"
#include "PictureTestSupport.h"

namespace htmlpopup {
namespace {

using testing::EnsureQtApplication;
using testing::InfoIconBytes;
using testing::LoadBytes;
using testing::SavedBytes;

constexpr std::int64_t kTwoGigabytes = std::int64_t{2} * 1024 * 1024 * 1024;

class PictureFileRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Write("icon.ico", InfoIconBytes());
        ASSERT_EQ(::symlink(Path("icon.ico").c_str(), Path("link.ico").c_str()), 0);
        ASSERT_EQ(::mkfifo(Path("pipe.ico").c_str(), 0600), 0);
        ASSERT_EQ(::mkdir(Path("folder.ico").c_str(), 0700), 0);
        MakeSparse("huge.ico", kTwoGigabytes);
        MakeSparse("over.ico", THTMLPicture::kDefaultFileSizeLimit + 1);
    }

    std::string Path(const char* name) const { return folder_.filePath(name).toStdString(); }

    void Write(const char* name, const QByteArray& bytes) {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file of `size` bytes that takes no room on the disk.
    void MakeSparse(const char* name, std::int64_t size) {
        const int fd = ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }

    // Runs `load` on a thread of its own. A load still running after ten seconds
    // waits on the pipe: the test fails, and a writer opening and closing the pipe
    // lets the load return.
    template <class Load>
    void ExpectReturns(Load load) {
        auto done = std::async(std::launch::async, load);
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
        ADD_FAILURE() << "the load waits on the file";
        ::close(::open(Path("pipe.ico").c_str(), O_WRONLY));
        done.wait();
    }

    QTemporaryDir folder_;
};

TEST_F(PictureFileRefusalTest, OnlyRegularFilesWithinTheLimitLoadThroughTheCache) {
    const struct {
        std::string Path;
        bool Loads;
    } cases[] = {
        {Path("icon.ico"), true},    {Path("link.ico"), true},  {Path("pipe.ico"), false},
        {Path("folder.ico"), false}, {Path("huge.ico"), false}, {Path("over.ico"), false},
        {"/dev/zero", false},        {"/dev/null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        THTMLPictureCache cache;
        const std::string location = UpperCaseAscii("FILE://" + c.Path);
        MarkupPicture* shown = nullptr;
        ExpectReturns([&] { shown = FindPicture(location, nullptr, &cache); });
        EXPECT_EQ(shown != nullptr, c.Loads);
        ASSERT_EQ(cache.Count(), 1);
        EXPECT_EQ(cache.PictureAt(0)->SourceBytes(), c.Loads ? InfoIconBytes() : QByteArray());
    }
}

TEST_F(PictureFileRefusalTest, ARefusedFileKeepsTheOldBytesAsAMissingOneDoes) {
    const QByteArray old = InfoIconBytes();
    for (const char* name : {"pipe.ico", "folder.ico", "huge.ico", "over.ico"}) {
        SCOPED_TRACE(name);
        THTMLPicture picture;  // outside a cache: the default limit
        LoadBytes(picture, old);
        ExpectReturns([&] { picture.LoadFromFile(folder_.filePath(name)); });
        EXPECT_TRUE(picture.Empty());
        EXPECT_EQ(SavedBytes(picture), old);
    }
}

TEST_F(PictureFileRefusalTest, TheCachesLimitHoldsAFileOfExactlyThatSize) {
    const qsizetype size = InfoIconBytes().size();
    for (const std::int64_t limit : {std::int64_t{size}, std::int64_t{size} - 1}) {
        SCOPED_TRACE(limit);
        THTMLPictureCache cache;
        cache.SetFileSizeLimit(limit);
        THTMLPicture* picture = cache.NewPicture();
        picture->LoadFromLocation("file://" + Path("icon.ico"));
        EXPECT_EQ(picture->Empty(), limit < size);
    }
}

// Files under /proc say they hold 0 bytes and then give more: the limit bounds
// what is read, not what the file says.
TEST_F(PictureFileRefusalTest, TheLimitBoundsWhatIsReadNotWhatTheFileSays) {
    const QString status = QStringLiteral("/proc/self/status");
    ASSERT_EQ(QFileInfo(status).size(), 0);
    for (const std::int64_t limit : {std::int64_t{16}, THTMLPicture::kDefaultFileSizeLimit}) {
        SCOPED_TRACE(limit);
        THTMLPictureCache cache;
        cache.SetFileSizeLimit(limit);
        THTMLPicture* picture = cache.NewPicture();
        LoadBytes(*picture, InfoIconBytes());
        picture->LoadFromFile(status);
        EXPECT_TRUE(picture->Empty());  // no image either way
        if (limit == 16)
            EXPECT_EQ(picture->SourceBytes(), InfoIconBytes());
        else
            EXPECT_TRUE(picture->SourceBytes().startsWith("Name:"));
    }
}

}  // namespace
}  // namespace htmlpopup
