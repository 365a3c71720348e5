// The bytes of an image file as a picture loaded them (its SourceBytes, what a
// form stores as its "Data"), and where they can be read again: a file, known by
// the identity it had when read (see RegularFile.h), or one of the program's
// raw-data resources. A picture cache lets go of such bytes when it keeps too many
// and reads them again when they are needed; the pictures of one cache that loaded
// the same file under different paths share one source. Bytes that came from a
// stream have nowhere to come back from and are always held.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "RegularFile.h"

namespace htmlpopup {

class PictureSource {
public:
    explicit PictureSource(QByteArray bytes);

    // The bytes are the content of the file at `path`, which had `identity`.
    void ReadableFromFile(const QString& path, const FileIdentity& identity);
    // The bytes are the content of the resource at `path` (":/rcdata/NAME").
    void ReadableFromResource(const QString& path);

    qsizetype Size() const { return size_; }
    // What IsGifData tells of the bytes, known while they are let go.
    bool IsGif() const { return isGif_; }
    bool CanReadAgain() const { return origin_ != Origin::Stream; }
    bool Held() const { return !letGo_; }
    // The file the bytes were read from, if they were.
    const std::optional<FileIdentity>& File() const { return file_; }

    // The bytes, read again when they were let go. Empty when they cannot be had
    // again: the file is gone or changed since (its identity differs), or there
    // was no memory for them; a later call tries again.
    const QByteArray& Bytes();
    // Lets the bytes go, when they can be read again.
    void LetGo();

private:
    enum class Origin { Stream, File, Resource };

    bool ReadAgain();

    QByteArray bytes_;
    qsizetype size_;
    bool isGif_;
    bool letGo_ = false;
    Origin origin_ = Origin::Stream;
    QString path_;
    std::optional<FileIdentity> file_;
};

}  // namespace htmlpopup
