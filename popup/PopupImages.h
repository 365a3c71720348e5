// The images a Popup's text shows beside those the markup finds by location:
// the program's own, given by name (QImage, QPixmap, QIcon: src="NAME", the name
// compared without letter case), Qt resources (src=":/path" or "qrc:/path", with
// their @2x variants for screens of two device pixels and more) and the
// desktop's theme icons (src="icon:NAME", the freedesktop name, 16 pixels unless
// the tag's WIDTH and HEIGHT say otherwise). The layout asks it for every image
// source of the text.
//
// Each picture counts a change of its own as a new picture: replacing or
// removing an image gives another answer to its name, so a text that showed it
// is laid out again. The pictures made for resources and theme icons are kept
// until Forget, which the popup calls when its text changes; the program's own
// until removed.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>

#include "MarkupSources.h"

namespace htmlpopup {

class PopupImages : public MarkupPictureContainer {
public:
    PopupImages();
    ~PopupImages() override;

    void Set(const QString& name, const QImage& image);
    void Set(const QString& name, const QIcon& icon);
    void Remove(const QString& name);
    // Drops the pictures made for resources and theme icons.
    void Forget();

    MarkupPicture* PictureByName(const std::string& key) const override;

private:
    class Picture;
    // The source a key names: a resource or a theme icon; none: null.
    std::unique_ptr<Picture> Resolve(const std::string& key) const;

    std::unordered_map<std::string, std::unique_ptr<Picture>> named_;
    mutable std::unordered_map<std::string, std::unique_ptr<Picture>> resolved_;
};

}  // namespace htmlpopup
