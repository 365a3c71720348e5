#include "FolderEntries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace htmlpopup {

namespace {

// How long after a folder's last change its names are trusted to stay as read,
// on file systems with times in whole seconds, and with finer times (whose clock
// still moves in steps of a few milliseconds).
constexpr std::int64_t kCoarseStepNs = 2000000000;
constexpr std::int64_t kFineStepNs = 100000000;
// Bounds on what is kept: a few folders' names, not a whole disk's.
constexpr std::size_t kMaxKeptFolders = 64;
constexpr std::size_t kMaxKeptNames = 200000;

QString UpperCaseAsciiLetters(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return upper;
}

struct FolderStatus {
    dev_t Device;
    ino_t Inode;
    timespec Modified;
    timespec Changed;

    bool operator==(const FolderStatus& other) const {
        return Device == other.Device && Inode == other.Inode && Same(Modified, other.Modified) &&
               Same(Changed, other.Changed);
    }
    static bool Same(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

std::optional<FolderStatus> StatusOf(const QString& folder) {
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) return std::nullopt;
    return FolderStatus{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
}

std::int64_t Nanoseconds(const timespec& time) {
    return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

// Whether the folder's last change lies further back than its file system's time
// step: a file system keeping whole seconds (or two, as FAT does) shows no
// nanoseconds.
bool Settled(const FolderStatus& status) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool wholeSeconds = status.Modified.tv_nsec == 0 && status.Changed.tv_nsec == 0;
    const std::int64_t step = wholeSeconds ? kCoarseStepNs : kFineStepNs;
    const std::int64_t lastChange =
        std::max(Nanoseconds(status.Modified), Nanoseconds(status.Changed));
    return Nanoseconds(now) - lastChange > step;
}

// A folder's names grouped by their upper-cased form, each group in sorted order.
struct FolderNames {
    FolderStatus Status;
    std::unordered_map<QString, std::vector<QString>> ByUpper;
    std::size_t Count = 0;

    QString Find(const QString& name) const {
        const auto group = ByUpper.find(UpperCaseAsciiLetters(name));
        if (group == ByUpper.end()) return {};
        const std::vector<QString>& names = group->second;
        if (std::find(names.begin(), names.end(), name) != names.end()) return name;
        return names.front();
    }
};

// Null when the folder cannot be listed.
std::optional<FolderNames> ReadNames(const QString& folder, const FolderStatus& status) {
    const QByteArray path = QFile::encodeName(folder);
    if (::access(path.constData(), R_OK) != 0) return std::nullopt;
    FolderNames names{status, {}, 0};
    const QDir dir(folder, QString(), QDir::Unsorted,
                   QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : dir.entryList()) {
        names.ByUpper[UpperCaseAsciiLetters(entry)].push_back(entry);
        ++names.Count;
    }
    for (auto& group : names.ByUpper) std::sort(group.second.begin(), group.second.end());
    return names;
}

class KeptFolderNames {
public:
    // The kept names of the folder when they are still its names; otherwise the
    // names read now (kept when the folder has settled); null when unreadable.
    std::optional<QString> Find(const QString& folder, const QString& name) {
        const std::optional<FolderStatus> status = StatusOf(folder);
        if (!status) return QString();
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto kept = folders_.find(folder);
        if (kept != folders_.end() && kept->second.Status == *status)
            return kept->second.Find(name);
        if (kept != folders_.end()) Forget(kept);
        std::optional<FolderNames> names = ReadNames(folder, *status);
        if (!names) return std::nullopt;
        const QString found = names->Find(name);
        if (Settled(*status)) Keep(folder, std::move(*names));
        return found;
    }

private:
    using Folders = std::unordered_map<QString, FolderNames>;

    void Forget(Folders::iterator folder) {
        keptNames_ -= folder->second.Count;
        folders_.erase(folder);
    }

    void Keep(const QString& folder, FolderNames names) {
        if (names.Count > kMaxKeptNames) return;
        if (folders_.size() >= kMaxKeptFolders || keptNames_ + names.Count > kMaxKeptNames) {
            folders_.clear();
            keptNames_ = 0;
        }
        keptNames_ += names.Count;
        folders_.emplace(folder, std::move(names));
    }

    std::mutex mutex_;
    Folders folders_;
    std::size_t keptNames_ = 0;
};

}  // namespace

QString FindEntry(const QString& folder, const QString& name) {
    // "." and ".." are in no listing; a folder that cannot be listed may still
    // be searched through.
    const bool listed = name != QLatin1String(".") && name != QLatin1String("..");
    static KeptFolderNames kept;
    if (listed) {
        if (std::optional<QString> found = kept.Find(folder, name)) return *found;
    }
    return QFileInfo::exists(QDir(folder).filePath(name)) ? name : QString();
}

}  // namespace htmlpopup
