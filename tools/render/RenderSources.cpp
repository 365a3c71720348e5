/*
 * Reads the image files named in the options and hands the results to the renderer's parameters.
 * Load fills an image list and either a PopupImages or a picture container, and Attach then copies
 * plain pointers to them into the parameters. Load therefore has to run first, and this object
 * must outlive the use of those parameters. Errors travel as text, with an empty string for
 * success, and the first one ends the loading.
 */
#include "RenderSources.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <new>

#include "Exception.h"
#include "FileIcons.h"
#include "HTMLPicture.h"
#include "PngChunks.h"
#include "RegularFile.h"

namespace htmlpopup {

namespace {

// The file's bytes, read as a picture's are: a regular file within the default
// limit of a picture outside a cache.
RegularFileContent ReadPictureFile(const std::string& file) {
    return ReadRegularFile(QString::fromLocal8Bit(file.c_str()),
                           THTMLPicture::kDefaultFileSizeLimit);
}

// As a reader given the path decodes: in the format the suffix names, else in the
// one the content shows.
QImage DecodeImageFile(const std::string& file, QByteArray& bytes) {
    // Bytes that fail this check give a null image, which callers treat like a file that cannot be
    // decoded.
    if (!PngChunksFit(reinterpret_cast<const unsigned char*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())))
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QString path = QString::fromLocal8Bit(file.c_str());
    QImage image = QImageReader(&buffer, QFileInfo(path).suffix().toLatin1()).read();
    if (!image.isNull()) return image;
    // The first attempt may have moved the read position, and the second reader has to see the
    // content from its start to recognise the format.
    buffer.seek(0);
    return QImageReader(&buffer).read();
}

constexpr const char* kNoMemory = ": Could not allocate memory for image";

std::string AddToImageList(const std::string& file, QByteArray& bytes, TImageList& images) {
    const QImage image = DecodeImageFile(file, bytes);
    if (image.isNull()) return "cannot read image " + file;
    // The list takes the size of its first image: a square piece of a strip
    // wider than high, else the whole image.
    if (images.Count() == 0) {
        // A 64 x 16 image counts as a strip and sets the size to 16 x 16; a 48 x 32 one does not
        // divide evenly and sets 48 x 32.
        const bool strip = image.width() > image.height() && image.width() % image.height() == 0;
        images.SetSize(strip ? image.height() : image.width(), image.height());
    }
    if (images.Add(image) >= 0) return {};
    // Add reports only that it failed, so the cause is worked out from the sizes: if the height
    // matches and the width is enough, memory is blamed, otherwise the mismatch is.
    if (image.height() == images.Height() && image.width() >= images.Width())
        return "image " + file + kNoMemory;
    return "image " + file + " does not fit an image list of " + std::to_string(images.Width()) +
           " x " + std::to_string(images.Height());
}

std::string LoadImageList(const std::vector<std::string>& files, TImageList& images) {
    for (const std::string& file : files) {
        RegularFileContent content = ReadPictureFile(file);
        if (!content.Ok()) return "cannot read image " + file + ": " + content.Error();
        std::string error;
        try {
            error = AddToImageList(file, content.Bytes, images);
        } catch (const std::bad_alloc&) {
            // Running out of memory while decoding or adding becomes an ordinary error text;
            // images added from earlier files stay in the list.
            error = "image " + file + kNoMemory;
        }
        if (!error.empty()) return error;
    }
    return {};
}

std::string LoadPicture(const RenderOptions::NamedPicture& named, TPictureContainer& container) {
    RegularFileContent content = ReadPictureFile(named.Path);
    if (!content.Ok()) return "cannot read picture " + named.Path + ": " + content.Error();
    try {
        // The item joins the container before its picture is loaded, so a failed load leaves it
        // there without one.
        TPictureItem* item = container.Items().Add();
        item->Name = named.Name;
        // The buffer reads content.Bytes in place, so content has to live until the load is done.
        QBuffer file(&content.Bytes);
        file.open(QIODevice::ReadOnly);
        item->Picture().LoadFromStream(&file);
    } catch (const Exception& error) {
        return "picture " + named.Path + ": " + error.Message();
    } catch (const std::bad_alloc&) {
        return "picture " + named.Path + kNoMemory;
    }
    return {};
}

}  // namespace

std::string RenderSources::Load(const RenderOptions& options) {
    if (!options.ImageListFiles.empty()) {
        images_ = new TImageList(&owner_);
        if (std::string error = LoadImageList(options.ImageListFiles, *images_); !error.empty())
            return error;
    }
    if (options.PopupImages) {
        // Created even when no pictures are named, because Attach chooses the source by whether
        // this pointer is set.
        popupImages_ = std::make_unique<PopupImages>();
        for (const RenderOptions::NamedPicture& named : options.Pictures) {
            RegularFileContent content = ReadPictureFile(named.Path);
            if (!content.Ok()) return "cannot read picture " + named.Path + ": " + content.Error();
            const QImage image = DecodeImageFile(named.Path, content.Bytes);
            if (image.isNull()) return "cannot read picture " + named.Path;
            popupImages_->Set(QString::fromStdString(named.Name), image);
        }
    } else if (!options.Pictures.empty()) {
        container_ = new TPictureContainer(&owner_);
        for (const RenderOptions::NamedPicture& named : options.Pictures)
            if (std::string error = LoadPicture(named, *container_); !error.empty()) return error;
    }
    return {};
}

void RenderSources::Attach(RenderMarkupParams& params) {
    params.Images = images_;
    if (popupImages_) {
        params.PictureContainer = popupImages_.get();
    } else {
        params.PictureContainer = container_;
    }
    // The cache takes its encoding from the parameters, so Encoding must be set before Attach is
    // called.
    cache_.SetLocationEncoding(params.Encoding);
    params.PictureCache = &cache_;
    params.FileIcons = &SystemFileIcons();
}

}  // namespace htmlpopup
