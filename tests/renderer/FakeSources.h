// Stand-ins for the image sources the renderer draws from: an image list, a
// file-icon source, pictures, a picture container and a picture cache. Each
// draws through Canvas::DrawBitmap with pixels that tell its images apart, and
// records what the renderer asked of it, so tests can check both.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "ClampedMath.h"
#include "MarkupSources.h"

namespace htmlpopup {
namespace fakes {

inline std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A bitmap of one opaque colour.
inline Bitmap SolidBitmap(int width, int height, std::uint32_t rgb) {
    Bitmap bitmap;
    bitmap.Width = width;
    bitmap.Height = height;
    bitmap.Pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u | rgb);
    return bitmap;
}

// Images of one size; records which images were drawn and which copied out.
class FakeImageList : public MarkupImageList {
public:
    FakeImageList(int count, int width, int height)
        : count_(count), width_(width), height_(height) {}

    int Count() const override { return count_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::uint64_t ChangeCount() const override { return Changes; }
    std::uint64_t Changes = 0;  // raised by a test that changes the list
    // Images added or removed: the list now holds `count`.
    void SetCount(int count) {
        count_ = count;
        ++Changes;
    }
    struct DrawCall {
        int Index;
        int X;
        int Y;
    };
    mutable std::vector<DrawCall> Draws;     // Draw calls
    mutable std::vector<int> CopiedIndexes;  // GetBitmap calls

    void Draw(Canvas& canvas, int x, int y, int index) const override {
        Draws.push_back({index, x, y});
        const Bitmap image = MakeBitmap(index);
        if (!image.IsNull())
            canvas.DrawBitmap({x, y, ClampAdd(x, width_), ClampAdd(y, height_)}, image, true);
    }
    Bitmap GetBitmap(int index) const override {
        CopiedIndexes.push_back(index);
        return MakeBitmap(index);
    }

private:
    Bitmap MakeBitmap(int index) const {
        if (index < 0 || index >= count_) return Bitmap{};
        return SolidBitmap(width_, height_, 0x100u + static_cast<std::uint32_t>(index));
    }

    int count_;
    int width_;
    int height_;
};

// Small icons of 16 x 16 and large ones of 32 x 32, `count` of each. A
// well-formed integer is its own index, a name listed in Names has its index
// there, any other name gets index 1 and an empty name 0. Indexes from `count`
// on have no icon.
class FakeIconSource : public FileIconSource {
public:
    explicit FakeIconSource(int count = 10) : count_(count) {}

    std::map<std::string, int> Names;

    int IconIndex(const std::string& name) const override {
        if (name.empty()) return 0;
        char* end = nullptr;
        const long value = std::strtol(name.c_str(), &end, 10);
        if (end != nullptr && *end == '\0' && !std::isspace(static_cast<unsigned char>(name[0])))
            return static_cast<int>(value);
        const auto found = Names.find(name);
        return found != Names.end() ? found->second : 1;
    }
    TSize IconSize(bool large) const override { return large ? TSize{32, 32} : TSize{16, 16}; }
    // IconBitmap calls: the index and whether the large icon was asked for.
    mutable std::vector<std::pair<int, bool>> Requests;

    Bitmap IconBitmap(int index, bool large) const override {
        Requests.emplace_back(index, large);
        if (index < 0 || index >= count_) return Bitmap{};
        const TSize size = IconSize(large);
        return SolidBitmap(size.Width, size.Height, 0x200u + static_cast<std::uint32_t>(index));
    }

private:
    int count_;
};

// A picture whose sizes, frame count and frame offsets are set by the test. Draw
// records the rectangle it was given and paints its colour stretched into it
// (when Stretch is set) or at its natural size from its top left.
class FakePicture : public MarkupPicture {
public:
    FakePicture() = default;
    FakePicture(int width, int height, std::uint32_t color)
        : IsEmpty(false),
          NaturalWidth(width),
          NaturalHeight(height),
          LayoutWidth(width),
          LayoutHeight(height),
          Color(color) {}

    bool IsEmpty = true;
    int NaturalWidth = 0;
    int NaturalHeight = 0;
    int LayoutWidth = 0;
    int LayoutHeight = 0;
    int Frames = -1;
    int OffsetX = 0;
    int OffsetY = 0;
    bool Stretch = true;
    std::uint32_t Color = 0x400;
    std::uint64_t Changes = 0;  // raised by a test that changes the picture

    std::string CacheKey;
    bool LoadInBackground = true;
    int LoadFromLocationCalls = 0;
    // What loading a location does to the picture (besides filing it under the key).
    std::function<void(FakePicture&, const std::string&)> Loader;
    mutable std::vector<TRect> DrawRects;
    // DrawTiled calls: the corners of the tiles.
    mutable std::vector<TRect> TiledCorners;

    // Gives the picture an image of that size (what a successful load does).
    void SetImage(int width, int height) {
        IsEmpty = false;
        NaturalWidth = LayoutWidth = width;
        NaturalHeight = LayoutHeight = height;
    }

    bool Empty() const override { return IsEmpty; }
    int Width() const override { return NaturalWidth; }
    int Height() const override { return NaturalHeight; }
    int CountFrames() override { return Frames; }
    int PixelWidth() const override { return LayoutWidth; }
    int PixelHeight() const override { return LayoutHeight; }
    int FrameOffsetX() const override { return OffsetX; }
    int FrameOffsetY() const override { return OffsetY; }
    std::uint64_t ChangeCount() const override { return Changes; }
    void SetLoadInBackground(bool value) override { LoadInBackground = value; }
    void LoadFromLocation(const std::string& reference) override {
        ++LoadFromLocationCalls;
        CacheKey = UpperAscii(reference);
        if (Loader) Loader(*this, reference);
    }
    void Draw(Canvas& canvas, const TRect& rect) const override {
        DrawRects.push_back(rect);
        if (IsEmpty) return;
        const TRect target = Stretch ? rect
                                     : TRect{rect.Left, rect.Top, ClampAdd(rect.Left, NaturalWidth),
                                             ClampAdd(rect.Top, NaturalHeight)};
        canvas.DrawBitmap(target, SolidBitmap(NaturalWidth, NaturalHeight, Color), true);
    }
    void DrawTiled(Canvas& canvas, const TRect& corners, TSize tile) const override {
        TiledCorners.push_back(corners);
        if (IsEmpty) return;
        canvas.DrawTiledBitmap(corners, tile, Stretch ? tile : TSize{NaturalWidth, NaturalHeight},
                               SolidBitmap(NaturalWidth, NaturalHeight, Color));
    }
};

// Named pictures; a name matches a key when its capitals equal the key byte for byte.
class FakePictureContainer : public MarkupPictureContainer {
public:
    FakePicture& Add(const std::string& name, int width, int height, std::uint32_t color) {
        items_.emplace_back(name, std::make_unique<FakePicture>(width, height, color));
        return *items_.back().second;
    }
    MarkupPicture* PictureByName(const std::string& key) const override {
        ++Lookups;
        LookedUpKeys.push_back(key);
        for (const auto& item : items_)
            if (UpperAscii(item.first) == key) return item.second.get();
        return nullptr;
    }
    mutable int Lookups = 0;
    mutable std::vector<std::string> LookedUpKeys;

private:
    std::vector<std::pair<std::string, std::unique_ptr<FakePicture>>> items_;
};

// Pictures filed under their CacheKey, compared whole and case-sensitively. New
// pictures get `Loader` as their loader.
class FakePictureCache : public MarkupPictureCache {
public:
    std::function<void(FakePicture&, const std::string&)> Loader;

    MarkupPicture* LookupPicture(const std::string& key) const override {
        for (const auto& picture : pictures_)
            if (picture->CacheKey == key) return picture.get();
        return nullptr;
    }
    MarkupPicture* NewPicture() override {
        pictures_.push_back(std::make_unique<FakePicture>());
        pictures_.back()->Loader = Loader;
        return pictures_.back().get();
    }
    int Size() const { return static_cast<int>(pictures_.size()); }
    FakePicture& At(int index) { return *pictures_.at(static_cast<size_t>(index)); }
    int LoadFromLocationCalls() const {
        int calls = 0;
        for (const auto& picture : pictures_) calls += picture->LoadFromLocationCalls;
        return calls;
    }

private:
    std::vector<std::unique_ptr<FakePicture>> pictures_;
};

}  // namespace fakes
}  // namespace htmlpopup
