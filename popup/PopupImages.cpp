#include "PopupImages.h"

#include <QPixmap>
#include <atomic>
#include <map>
#include <utility>
#include <vector>

#include "BitmapImage.h"
#include "Canvas.h"
#include "IconTheme.h"
#include "Resources.h"

namespace htmlpopup {

namespace {

// A theme icon's size in layout pixels unless the tag gives one.
constexpr int kIconSize = 16;
// The device pixel ratios an image is kept for beside one.
constexpr qreal kLargerRatios[] = {2.0, 3.0};
// Sizes an icon is kept at: a text shows one or two.
constexpr size_t kIconSizesKept = 4;

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string KeyOf(const QString& name) {
    return UpperAscii(name.toStdString());
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Every picture tells its changes apart from every other's: a new one never
// counts as an old one that had the same address.
std::uint64_t NewChangeCount() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// An image drawn into whatever room the markup gives it: an image (with its
// larger sizes) or an icon drawn at the room's size for each device pixel ratio.
class PopupImages::Picture : public MarkupPicture {
public:
    // An image the program holds; one of a device pixel ratio above one is
    // kept with its pixels as the larger size of its layout size.
    static std::unique_ptr<Picture> OfImage(const QImage& image) {
        const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        const QSize natural(qRound(image.width() / ratio), qRound(image.height() / ratio));
        if (natural == image.size()) return std::make_unique<Picture>(BitmapFromImage(image));
        const QImage layoutSized =
            image.scaled(natural, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return std::make_unique<Picture>(BitmapFromImages(layoutSized, {image}));
    }
    // A resource image with its variants for more device pixels, the files
    // beside it named as Qt names them ("dot@2x.png" beside "dot.png").
    static std::unique_ptr<Picture> OfResource(const QString& path) {
        const QImage image(path);
        if (image.isNull()) return nullptr;
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const qsizetype at = dot > path.lastIndexOf(QLatin1Char('/')) ? dot : path.size();
        std::vector<QImage> larger;
        for (int ratio : {2, 3}) {
            const QString variant = FindResourceIgnoringCase(
                path.left(at) + QStringLiteral("@%1x").arg(ratio) + path.mid(at));
            if (!variant.isEmpty()) larger.emplace_back(variant);
        }
        return std::make_unique<Picture>(BitmapFromImages(image, larger));
    }

    explicit Picture(Bitmap bitmap)
        : natural_{bitmap.Width, bitmap.Height}, bitmap_(std::move(bitmap)) {}
    Picture(const QIcon& icon, TSize size) : icon_(icon), natural_(size) {}

    bool Empty() const override { return icon_.isNull() && bitmap_.IsNull(); }
    int Width() const override { return natural_.Width; }
    int Height() const override { return natural_.Height; }
    int CountFrames() override { return -1; }
    int PixelWidth() const override { return natural_.Width; }
    int PixelHeight() const override { return natural_.Height; }
    int FrameOffsetX() const override { return 0; }
    int FrameOffsetY() const override { return 0; }
    void SetLoadInBackground(bool) override {}
    void LoadFromLocation(const std::string&) override {}
    void Draw(Canvas& canvas, const TRect& rect) const override {
        const Bitmap& bitmap = For(TSize{rect.Width(), rect.Height()});
        if (!bitmap.IsNull()) canvas.DrawBitmap(rect, bitmap);
    }
    void DrawTiled(Canvas& canvas, const TRect& corners, TSize tile) const override {
        const Bitmap& bitmap = For(tile);
        if (!bitmap.IsNull()) canvas.DrawTiledBitmap(corners, tile, tile, bitmap);
    }
    std::uint64_t ChangeCount() const override { return changeCount_; }

private:
    // An image is drawn from its bitmap (stretched by the canvas); an icon is
    // drawn at the size it fills, for each device pixel ratio.
    const Bitmap& For(TSize size) const {
        if (icon_.isNull()) return bitmap_;
        const auto key = std::make_pair(size.Width, size.Height);
        auto found = drawnSizes_.find(key);
        if (found != drawnSizes_.end()) return found->second;
        if (drawnSizes_.size() >= kIconSizesKept) drawnSizes_.clear();
        const QSize wanted(size.Width, size.Height);
        std::vector<QImage> larger;
        for (qreal ratio : kLargerRatios) larger.push_back(icon_.pixmap(wanted, ratio).toImage());
        QImage one = icon_.pixmap(wanted, 1.0).toImage();
        if (one.size() != wanted && !one.isNull())
            one = one.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return drawnSizes_.emplace(key, BitmapFromImages(one, larger)).first->second;
    }

    QIcon icon_;
    TSize natural_;
    Bitmap bitmap_;
    mutable std::map<std::pair<int, int>, Bitmap> drawnSizes_;
    std::uint64_t changeCount_ = NewChangeCount();
};

PopupImages::PopupImages() = default;
PopupImages::~PopupImages() = default;

void PopupImages::Set(const QString& name, const QImage& image) {
    named_[KeyOf(name)] = Picture::OfImage(image);
}

void PopupImages::Set(const QString& name, const QIcon& icon) {
    named_[KeyOf(name)] = std::make_unique<Picture>(icon, TSize{kIconSize, kIconSize});
}

void PopupImages::Remove(const QString& name) {
    named_.erase(KeyOf(name));
}

void PopupImages::Forget() {
    resolved_.clear();
}

std::unique_ptr<PopupImages::Picture> PopupImages::Resolve(const std::string& key) const {
    QString path;
    if (StartsWith(key, ":/")) path = QString::fromStdString(key);
    if (StartsWith(key, "QRC:")) {
        // "qrc:/path" and "qrc:///path" alike.
        const size_t slash = key.find_first_not_of('/', 4);
        path = QStringLiteral(":/") + QString::fromStdString(key.substr(slash));
    }
    if (!path.isEmpty()) {
        const QString found = FindResourceIgnoringCase(path);
        return found.isEmpty() ? nullptr : Picture::OfResource(found);
    }
    if (StartsWith(key, "ICON:") && IconThemeReady()) {
        // Theme icons are named in lower case.
        const QString name = QString::fromStdString(key.substr(5)).toLower();
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) return nullptr;
        return std::make_unique<Picture>(icon, TSize{kIconSize, kIconSize});
    }
    return nullptr;
}

MarkupPicture* PopupImages::PictureByName(const std::string& key) const {
    if (auto named = named_.find(key); named != named_.end()) return named->second.get();
    auto resolved = resolved_.find(key);
    if (resolved == resolved_.end()) resolved = resolved_.emplace(key, Resolve(key)).first;
    return resolved->second.get();
}

}  // namespace htmlpopup
