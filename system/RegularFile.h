// Reading a whole file whose name comes from data the program does not control (an
// image source in markup, a picture named on a command line) without letting that
// name hurt the program: only a regular file is read (a symbolic link to one
// counts), so a named pipe, a device such as /dev/zero, a socket or a folder is
// refused before anything could wait on it or read without end; and no more than a
// size limit is read, also from a file that grows or lies about its size (such as
// those under /proc). Nothing here ever blocks on the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

namespace htmlpopup {

// What ReadRegularFile read: the bytes, or why it read none.
struct RegularFileContent {
    enum class Refusal { None, CannotOpen, CannotRead, NotRegular, TooLarge };

    QByteArray Bytes;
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

}  // namespace htmlpopup
