#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace htmlpopup {

namespace {

constexpr std::int64_t kReadChunk = 64 * 1024;

using Refusal = RegularFileContent::Refusal;

RegularFileContent Refused(Refusal why, std::int64_t sizeLimit) {
    RegularFileContent content;
    content.Why = why;
    content.SizeLimit = sizeLimit;
    return content;
}

// Missing files are common (markup may name thousands), so the system's reason
// is kept as a number and put in words only when asked.
RegularFileContent SystemFailure(Refusal why) {
    RegularFileContent content;
    content.Why = why;
    content.SystemError = errno;
    return content;
}

FileIdentity IdentityOf(const struct stat& status) {
    const auto ns = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
    };
    FileIdentity identity;
    identity.Device = status.st_dev;
    identity.Inode = status.st_ino;
    identity.Size = status.st_size;
    identity.ModifiedNs = ns(status.st_mtim);
    identity.ChangedNs = ns(status.st_ctim);
    return identity;
}

// Why a file with this status is not read; None when it may be.
Refusal RefusalOf(const struct stat& status, std::int64_t sizeLimit) {
    if (!S_ISREG(status.st_mode)) return Refusal::NotRegular;
    if (status.st_size > sizeLimit) return Refusal::TooLarge;
    return Refusal::None;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads to the end, but never more than sizeLimit + 1 bytes: one byte past the
// limit is enough to know the file is too large. expectedSize is what the file
// said it holds (at most sizeLimit).
RegularFileContent ReadToEnd(int fd, std::int64_t expectedSize, std::int64_t sizeLimit) {
    RegularFileContent content;
    try {
        content.Bytes.reserve(static_cast<qsizetype>(expectedSize + 1));
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return SystemFailure(Refusal::CannotRead);
    }
    char chunk[kReadChunk];
    for (;;) {
        const std::int64_t room = sizeLimit - content.Bytes.size();
        const std::int64_t wanted = room < kReadChunk ? room + 1 : kReadChunk;
        const ssize_t got = ::read(fd, chunk, static_cast<size_t>(wanted));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return SystemFailure(Refusal::CannotRead);
        if (got == 0) return content;
        try {
            content.Bytes.append(chunk, got);
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            return SystemFailure(Refusal::CannotRead);
        }
        if (content.Bytes.size() > sizeLimit) return Refused(Refusal::TooLarge, sizeLimit);
    }
}

}  // namespace

std::string RegularFileContent::Error() const {
    switch (Why) {
        case Refusal::None:
            return {};
        case Refusal::CannotOpen:
            return std::string("cannot open: ") + std::strerror(SystemError);
        case Refusal::CannotRead:
            return std::string("cannot read: ") + std::strerror(SystemError);
        case Refusal::NotRegular:
            return "not a regular file";
        case Refusal::TooLarge:
            return "larger than " + std::to_string(SizeLimit) + " bytes";
    }
    return {};
}

RegularFileContent ReadRegularFile(const QString& path, std::int64_t sizeLimit) {
    sizeLimit = std::max<std::int64_t>(sizeLimit, 0);
    const QByteArray name = QFile::encodeName(path);
    // Looking first keeps a pipe or a device from being opened at all (opening
    // some devices already does something); the status of the open descriptor then
    // settles it, in case the name was replaced in between. O_NONBLOCK makes that
    // open of a replaced name return at once, whatever it now is.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) return SystemFailure(Refusal::CannotOpen);
    if (const Refusal why = RefusalOf(status, sizeLimit); why != Refusal::None)
        return Refused(why, sizeLimit);
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) return SystemFailure(Refusal::CannotOpen);
    if (::fstat(file.Get(), &status) != 0) return SystemFailure(Refusal::CannotOpen);
    if (const Refusal why = RefusalOf(status, sizeLimit); why != Refusal::None)
        return Refused(why, sizeLimit);
    RegularFileContent content = ReadToEnd(file.Get(), status.st_size, sizeLimit);
    if (content.Ok()) content.Identity = IdentityOf(status);
    return content;
}

std::optional<FileIdentity> RegularFileIdentity(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return IdentityOf(status);
}

}  // namespace htmlpopup
