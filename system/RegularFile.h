// Reading a whole file whose name comes from data the program does not control (an
// image source in markup, a picture named on a command line) without letting that
// name hurt the program: only a regular file is read (a symbolic link to one
// counts), so a named pipe, a device such as /dev/zero, a socket or a folder is
// refused before anything could wait on it or read without end; and no more than a
// size limit is read, also from a file that grows or lies about its size (such as
// those under /proc). Nothing here ever blocks on the file.
//
// A file read is known by its identity: the same device and inode is the same
// file whatever path named it, and a change of its size, modification or status
// change time means its content may have changed since.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace htmlpopup {

struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;  // last modification, ns since the epoch
    std::int64_t ChangedNs = 0;   // last status change (set by every write too)

    auto Fields() const { return std::tie(Device, Inode, Size, ModifiedNs, ChangedNs); }
    bool operator==(const FileIdentity& other) const { return Fields() == other.Fields(); }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
    bool operator<(const FileIdentity& other) const { return Fields() < other.Fields(); }
};

// What ReadRegularFile read: the bytes, or why it read none.
struct RegularFileContent {
    enum class Refusal { None, CannotOpen, CannotRead, NotRegular, TooLarge };

    QByteArray Bytes;
    FileIdentity Identity;  // of the file read, when Ok
    Refusal Why = Refusal::None;
    int SystemError = 0;         // errno, for CannotOpen and CannotRead (ENOMEM when
                                 // there was no memory for the bytes)
    std::int64_t SizeLimit = 0;  // the limit a TooLarge file passed

    bool Ok() const { return Why == Refusal::None; }
    // Why in words: the system's reason when the file cannot be examined, opened
    // or read, "not a regular file", or "larger than N bytes"; empty when Ok.
    std::string Error() const;
};

// The content of the regular file at `path` when it holds at most `sizeLimit`
// bytes; otherwise no bytes and the reason.
RegularFileContent ReadRegularFile(const QString& path, std::int64_t sizeLimit);

// The identity of the regular file at `path` (a symbolic link to one counts), found
// without opening it; none when there is no regular file there.
std::optional<FileIdentity> RegularFileIdentity(const QString& path);

}  // namespace htmlpopup
