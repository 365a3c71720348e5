// A list of small images of one size, drawn by index: what a form keeps its
// toolbar-style glyphs in and what the markup's "IDX:" sources draw from. Images
// keep their transparent parts (a mask or partial alpha); a masked list draws them
// transparently, an unmasked one opaque over its background colour. The list is a
// component, so a form owns it and a popup refers to it; it is stored with the form
// as its size, its Masked flag and one PNG strip holding all images side by side.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

#include "Bitmap.h"
#include "Component.h"
#include "Export.h"
#include "MarkupSources.h"
#include "Types.h"

namespace htmlpopup {

class HTMLPOPUP_EXPORT TImageList : public TComponent, public MarkupImageList {
public:
    // Images are 16 x 16 and masked until told otherwise, like a new platform list.
    explicit TImageList(TComponent* owner);

    int Count() const override { return static_cast<int>(images_.size()); }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    // Changing the size empties the list (its images no longer fit). Sizes below 1
    // or above 32767 raise Exception.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);

    // Whether Draw honours the images' transparency; an unmasked list draws each
    // image opaque, its transparent parts in the background colour.
    bool Masked() const { return masked_; }
    void SetMasked(bool masked) {
        masked_ = masked;
        ++changes_;
    }

    // The colour the transparent parts of an image take in GetBitmap and in an
    // unmasked list's drawing; a system colour is the user's. clNone (the initial
    // value) gives white, the colour a fresh platform bitmap has.
    TColor BkColor = clNone;

    // Image `index` at (x, y) at its own size, with its transparency when the list
    // is masked; nothing for an index out of range (a negative one too).
    void Draw(Canvas& canvas, int x, int y, int index) const override;
    // An opaque copy of image `index`, its transparent parts in the background
    // colour: what the stretched drawing copies out of the list. Empty for an index
    // out of range.
    Bitmap GetBitmap(int index) const override;
    // Image `index` as it is kept, with its alpha; empty for an index out of range.
    Bitmap Image(int index) const;

    // Adds the image, split from the left into pieces of the list's width (an image
    // n widths wide gives n images; a rightmost piece narrower than the list's width
    // is dropped). An image whose height differs from the list's, or narrower than
    // one image, is rejected, and so is one there is no memory for (no piece is
    // added then). Returns the index of the first image added, -1 when nothing was
    // added.
    int Add(const QImage& image);
    // The same, the mask marking the transparent pixels: white (or any light pixel)
    // is transparent, black opaque, as in the platform's masks. A mask of another
    // size than the image rejects it.
    int Add(const QImage& image, const QImage& mask);
    // The same, every pixel of `maskColor` being transparent.
    int AddMasked(const QImage& image, const QColor& maskColor);
    // Reads an image file (any format Qt reads) and adds it as Add does: a strip of
    // n widths gives n images. -1 when the file cannot be read or does not fit.
    int AddFromFile(const QString& path);
    void Clear() {
        images_.clear();
        ++changes_;
    }
    // Every change of the images, their size or masking, and the background colour.
    std::uint64_t ChangeCount() const override { return changes_ << 32 | BkColor; }

    // All images side by side, left to right, with alpha (an empty image when the
    // list is empty).
    QImage Strip() const;

    // Stored form: "Width", "Height", "Masked" and "Bitmap" (the PNG of Strip(),
    // no bytes for an empty list), after the component's own properties.
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    // Reads them back; a "Bitmap" that is not a PNG strip of the list's height
    // raises Exception, as do values of the wrong kind.
    bool ReadProperty(const std::string& name, const StoredValue& value) override;

private:
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
    int AddPieces(const QImage& image);

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    std::vector<Bitmap> images_;  // premultiplied, each width_ x height_
    std::uint64_t changes_ = 0;
};

}  // namespace htmlpopup
