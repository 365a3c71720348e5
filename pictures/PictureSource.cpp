/*
 * Holds image bytes that can be dropped to save memory and fetched again from a file or resource.
 * LetGo drops them and a later Bytes call restores them through ReadAgain, but only once an origin
 * has been set.
 */
#include "PictureSource.h"

#include <QFile>
#include <new>

#include "GifFrames.h"

namespace htmlpopup {

PictureSource::PictureSource(QByteArray bytes)
    : bytes_(std::move(bytes)), size_(bytes_.size()), isGif_(IsGifData(bytes_)) {}

void PictureSource::ReadableFromFile(const QString& path, const FileIdentity& identity) {
    origin_ = Origin::File;
    path_ = path;
    file_ = identity;
}

void PictureSource::ReadableFromResource(const QString& path) {
    origin_ = Origin::Resource;
    path_ = path;
    file_.reset();
}

const QByteArray& PictureSource::Bytes() {
    // The flag is cleared only on success, so a failed read leaves the source let go and the next
    // call tries again.
    if (letGo_ && ReadAgain()) letGo_ = false;
    return bytes_;
}

void PictureSource::LetGo() {
    if (!CanReadAgain() || letGo_) return;
    bytes_ = QByteArray();
    letGo_ = true;
}

// Compiled-in resources cannot change; a file can, and then its bytes are not
// the ones the picture loaded (telling that needs only a look at its status).
bool PictureSource::ReadAgain() {
    try {
        QByteArray bytes;
        if (origin_ == Origin::File) {
            // This spares reading a changed file; the identity is compared again below because the
            // file can be replaced in between.
            if (RegularFileIdentity(path_) != file_) return false;
            RegularFileContent content = ReadRegularFile(path_, size_);
            if (!content.Ok() || content.Identity != *file_) return false;
            bytes = std::move(content.Bytes);
        } else {
            QFile resource(path_);
            if (!resource.open(QIODevice::ReadOnly)) return false;
            bytes = resource.readAll();
        }
        if (bytes.size() != size_) return false;
        bytes_ = std::move(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace htmlpopup
