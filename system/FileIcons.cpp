#include "FileIcons.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <climits>
#include <cstring>

#include "BitmapImage.h"
#include "IconTheme.h"
#include "LocationPaths.h"
#include "Windows1252Strings.h"

namespace htmlpopup {

namespace {

// The basic icons, in index order; the first name of each is the one shown.
const std::vector<std::vector<QString>>& FixedIconNames() {
    static const std::vector<std::vector<QString>> names = {
        {"application-x-generic", "application-octet-stream", "unknown"},
        {"folder", "inode-directory"},
        {"application-x-executable"},
        {"text-x-generic", "text-plain"},
        {"image-x-generic"},
        {"audio-x-generic"},
        {"video-x-generic"},
        {"package-x-generic", "application-x-archive"},
        {"x-office-document"},
        {"text-html"},
    };
    return names;
}

int FixedIndexOf(const QString& iconName) {
    const auto& fixed = FixedIconNames();
    for (size_t i = 0; i < fixed.size(); ++i)
        for (const QString& name : fixed[i])
            if (name == iconName) return static_cast<int>(i);
    return -1;
}

// True, with the value, when text is an optional sign and decimal digits that fit
// in an int.
bool ParseIndex(const std::string& text, int& value) {
    size_t pos = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (pos == text.size()) return false;
    long long number = 0;
    for (size_t i = pos; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
        if (number > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (text[0] == '-') number = -number;
    if (number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

// The type of an existing file or folder from the disk (its name found whatever
// the case of its ASCII letters, since markup names arrive upper-cased), else the
// type its name implies. A bare extension (".TXT") is read as the name of a file
// with it.
QMimeType TypeOfName(const QString& name) {
    const QMimeDatabase database;
    const QFileInfo info(ResolvePathIgnoringCase(name));
    if (info.exists()) return database.mimeTypeForFile(info);
    QMimeType type = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QString fileName = name.mid(qMax(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    if (type.isDefault() && fileName.startsWith('.'))
        type = database.mimeTypeForFile("file" + fileName, QMimeDatabase::MatchExtension);
    return type;
}

// The basic icon of a type's family, for types whose icons the theme lacks.
int FamilyIndex(const QMimeType& type) {
    const QString name = type.name();
    if (type.inherits("inode/directory")) return FileIconIndex::Folder;
    if (type.inherits("text/plain")) return FileIconIndex::TextFile;
    if (name.startsWith("image/")) return FileIconIndex::Image;
    if (name.startsWith("audio/")) return FileIconIndex::Audio;
    if (name.startsWith("video/")) return FileIconIndex::Video;
    return FileIconIndex::GenericFile;
}

// The icon at exactly size x size pixels, at one pixel per device pixel; a smaller
// pixmap is centred, a larger one scaled down. Null when the icon has no pixmap.
QImage IconImage(const QIcon& icon, int size) {
    const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    if (pixmap.isNull()) return QImage();
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    if (image.width() == size && image.height() == size) return image;
    if (image.width() > size || image.height() > size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage framed(size, size, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
    return framed;
}

// A plain page with a folded corner, or a folder, drawn on a 16-unit grid.
QImage BuiltInIcon(bool folder, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(QColor(96, 96, 96), 1.0));
    QPainterPath outline;
    if (folder) {
        outline.addPolygon(QPolygonF(
            {{1.5, 3.5}, {6.5, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}, {1.5, 3.5}}));
        painter.setBrush(QColor(240, 200, 90));
    } else {
        outline.addPolygon(QPolygonF(
            {{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}, {3.5, 1.5}}));
        outline.moveTo(9.5, 1.5);
        outline.lineTo(9.5, 4.5);
        outline.lineTo(12.5, 4.5);
        painter.setBrush(Qt::white);
    }
    painter.drawPath(outline);
    return image;
}

}  // namespace

FileIcons::FileIcons() {
    for (const auto& names : FixedIconNames()) entries_.push_back({names, 0});
}

int FileIcons::IconIndex(const std::string& name) const {
    int index = 0;
    if (ParseIndex(name, index)) return index;
    if (name.empty()) return FileIconIndex::GenericFile;
    const QMimeType type = TypeOfName(Windows1252ToUnicode(name));
    std::lock_guard<std::mutex> lock(mutex_);
    return IndexOfType(type);
}

// The type's own icon or, failing that, its generic one: a basic icon by name,
// else a theme icon (given an index of its own), else the basic icon of its family.
int FileIcons::IndexOfType(const QMimeType& type) const {
    const bool theme = IconThemeReady();
    for (const QString& iconName : {type.iconName(), type.genericIconName()}) {
        if (iconName.isEmpty()) continue;  // no MIME database: the type is unknown
        const int fixed = FixedIndexOf(iconName);
        if (fixed >= 0) return fixed;
        if (theme && QIcon::hasThemeIcon(iconName))
            return IndexOfThemeIcon(iconName, FamilyIndex(type));
    }
    return FamilyIndex(type);
}

int FileIcons::IndexOfThemeIcon(const QString& iconName, int fallback) const {
    for (size_t i = FileIconIndex::FixedCount; i < entries_.size(); ++i)
        if (entries_[i].ThemeNames.front() == iconName) return static_cast<int>(i);
    entries_.push_back({{iconName}, fallback});
    return static_cast<int>(entries_.size()) - 1;
}

TSize FileIcons::IconSize(bool large) const {
    const int size = large ? LargeSize : SmallSize;
    return TSize{size, size};
}

Bitmap FileIcons::IconBitmap(int index, bool large) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= static_cast<int>(entries_.size())) return Bitmap{};
    const int size = large ? LargeSize : SmallSize;
    const auto key = std::make_pair(index, size);
    auto cached = rendered_.find(key);
    if (cached == rendered_.end()) cached = rendered_.emplace(key, Render(index, size)).first;
    return cached->second;
}

// The icon at `size` and at the device sizes of the common screen scalings; the
// theme draws each size from its own artwork where it has one.
Bitmap FileIcons::Render(int index, int size) const {
    std::vector<QImage> larger;
    for (const int factor : kDeviceScales) larger.push_back(RenderImage(index, size * factor));
    return BitmapFromImages(RenderImage(index, size), larger);
}

// The first of the entry's names the theme draws, then its fallback's, then the
// generic file's; the built-in shape when the theme has none of them.
QImage FileIcons::RenderImage(int index, int size) const {
    if (IconThemeReady()) {
        const Entry& entry = entries_[index];
        std::vector<QString> names = entry.ThemeNames;
        for (int other : {entry.Fallback, static_cast<int>(FileIconIndex::GenericFile)})
            for (const QString& name : entries_[other].ThemeNames) names.push_back(name);
        for (const QString& name : names) {
            const QIcon icon = QIcon::fromTheme(name);
            if (icon.isNull()) continue;
            const QImage image = IconImage(icon, size);
            if (!image.isNull()) return image;
        }
    }
    return BuiltInIcon(index == FileIconIndex::Folder, size);
}

int FileIcons::IconCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(entries_.size());
}

std::string FileIcons::IconName(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
    return entries_[index].ThemeNames.front().toStdString();
}

const FileIcons& SystemFileIcons() {
    static const FileIcons icons;
    return icons;
}

}  // namespace htmlpopup
