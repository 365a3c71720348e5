// What the markup's images are taken from, as the renderer sees it: an image list,
// file-type icons, a container of named pictures and a cache of pictures loaded by
// location. The real classes live outside the renderer (system/, pictures/) and
// implement these interfaces, so the layout stays free of the toolkit.
//
// An image list and a picture count their changes (ChangeCount): a laid-out text
// that drew them compares the counts with those it saw, and is laid out again
// when one differs.
#pragma once

#include <cstdint>
#include <string>

#include "Bitmap.h"
#include "Types.h"

namespace htmlpopup {

class Canvas;

// Images of one size, drawn by index (the markup's "IDX:" sources).
class MarkupImageList {
public:
    virtual ~MarkupImageList() = default;
    virtual int Count() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Image `index` at (x, y) at its own size, with its mask or alpha.
    virtual void Draw(Canvas& canvas, int x, int y, int index) const = 0;
    // A copy of image `index` (empty when the index is out of range).
    virtual Bitmap GetBitmap(int index) const = 0;
    // Grows whenever an image is added, removed or replaced, or the size changes.
    virtual std::uint64_t ChangeCount() const = 0;
};

// File-type icons in a small and a large size (the markup's "SSYS:" and "LSYS:").
class FileIconSource {
public:
    virtual ~FileIconSource() = default;
    // The icon index of a name: the index itself when the name is a well-formed
    // integer; otherwise the icon of the existing file or folder, or of the file
    // type the name implies; 0 for an empty name.
    virtual int IconIndex(const std::string& name) const = 0;
    virtual TSize IconSize(bool large) const = 0;
    // The icon with that index; empty when there is none.
    virtual Bitmap IconBitmap(int index, bool large) const = 0;
};

// A picture the markup can show (a container item's or one loaded by location).
class MarkupPicture {
public:
    virtual ~MarkupPicture() = default;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;  // natural size in pixels at 96 pixels per inch
    virtual int Height() const = 0;
    virtual int CountFrames() = 0;       // GIF frames; -1 when not a GIF
    virtual int PixelWidth() const = 0;  // size to lay out
    virtual int PixelHeight() const = 0;
    virtual int FrameOffsetX() const = 0;  // where the selected frame lies
    virtual int FrameOffsetY() const = 0;
    virtual void SetLoadInBackground(bool value) = 0;
    virtual void LoadFromLocation(const std::string& reference) = 0;
    // Draws into rect: stretched when the picture's Stretch is set, else at its
    // natural size from rect's top left.
    virtual void Draw(Canvas& canvas, const TRect& rect) const = 0;
    // Draws as Draw does into a rectangle of `tile`'s size at every corner of
    // `corners` a whole number of tiles from its top left, in one
    // Canvas::DrawTiledBitmap call.
    virtual void DrawTiled(Canvas& canvas, const TRect& corners, TSize tile) const = 0;
    // Differs whenever what the picture draws, or its size, has changed (new
    // bytes, another frame, emptied, stretched or not).
    virtual std::uint64_t ChangeCount() const = 0;
};

class MarkupPictureContainer {
public:
    virtual ~MarkupPictureContainer() = default;
    virtual MarkupPicture* PictureByName(const std::string& key) const = 0;
};

class MarkupPictureCache {
public:
    virtual ~MarkupPictureCache() = default;
    virtual MarkupPicture* LookupPicture(const std::string& key) const = 0;
    virtual MarkupPicture* NewPicture() = 0;
};

}  // namespace htmlpopup
