#include "RenderSources.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "Exception.h"
#include "FileIcons.h"

namespace htmlpopup {

namespace {

std::string LoadImageList(const std::vector<std::string>& files, TImageList& images) {
    for (const std::string& file : files) {
        const QString path = QString::fromLocal8Bit(file.c_str());
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull()) return "cannot read image " + file;
        // The list takes the size of its first image: a square piece of a strip
        // wider than high, else the whole image.
        if (images.Count() == 0) {
            const bool strip =
                image.width() > image.height() && image.width() % image.height() == 0;
            images.SetSize(strip ? image.height() : image.width(), image.height());
        }
        if (images.Add(image) < 0)
            return "image " + file + " does not fit an image list of " +
                   std::to_string(images.Width()) + " x " + std::to_string(images.Height());
    }
    return {};
}

std::string LoadPicture(const RenderOptions::NamedPicture& named, TPictureContainer& container) {
    QFile file(QString::fromLocal8Bit(named.Path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) return "cannot read picture " + named.Path;
    TPictureItem* item = container.Items().Add();
    item->Name = named.Name;
    try {
        item->Picture().LoadFromStream(&file);
    } catch (const Exception& error) {
        return "picture " + named.Path + ": " + error.Message();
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
    if (!options.Pictures.empty()) {
        container_ = new TPictureContainer(&owner_);
        for (const RenderOptions::NamedPicture& named : options.Pictures)
            if (std::string error = LoadPicture(named, *container_); !error.empty()) return error;
    }
    return {};
}

void RenderSources::Attach(RenderMarkupParams& params) {
    params.Images = images_;
    params.PictureContainer = container_;
    params.PictureCache = &cache_;
    params.FileIcons = &SystemFileIcons();
}

}  // namespace htmlpopup
