// The picture graphic of the markup's images: it keeps an image file's bytes
// exactly as they were loaded (they are what is stored with a form as "Data"),
// decodes them once into pixels with a natural size, and can show one chosen frame
// of a GIF animation. It loads from streams, files, the program's named raw-data
// resources and the location references the markup allows: "RES://NAME" (the
// resource ":/rcdata/NAME", found whatever its letter case, see Resources.h),
// "FILE://PATH" (a file, found whatever its letter case) and any other scheme,
// which is never fetched. Files are read only when they are regular files of at
// most a size limit (see RegularFile.h): the limit of the picture's cache, or
// kDefaultFileSizeLimit for a picture outside a cache.
//
// A picture made by a cache (THTMLPictureCache) tells it when its key changes and
// when it decodes or draws, so that the cache can find it by key and keep decoded
// pixels and file bytes within its budgets: the cache may drop the picture's
// pixels, which the next Draw decodes again from the bytes, and let go of bytes
// read from a file or resource, which are read again when needed (SourceBytes
// included). The pictures of one cache that load one file, by whatever path,
// share its bytes; a cache picture whose file bytes do not decode keeps none.
//
// Decoding failures raise Exception with one of the fixed messages "Could not
// allocate memory for image" (also when memory runs out anywhere in a load),
// "Could not create image stream", "Could not load image. Invalid format" and
// "Could not load image"; no exception of another kind leaves a picture.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Export.h"
#include "GifFrames.h"
#include "Graphic.h"
#include "MarkupSources.h"
#include "PictureDecoder.h"
#include "PictureSource.h"

namespace htmlpopup {

// Handlers of the download events; kept with the picture, never raised.
using TDownloadErrorEvent = std::function<void(TGraphic* sender, const std::string& err)>;
using TDownloadCompleteEvent = std::function<void(TGraphic* sender)>;
using TDownloadCancelEvent = std::function<void(TGraphic* sender, bool& cancel)>;
using TDownloadProgressEvent =
    std::function<void(TGraphic* sender, std::uint32_t dwSize, std::uint32_t dwTotSize)>;

class DecodedPixelBudget;
class THTMLPictureCache;

class HTMLPOPUP_EXPORT THTMLPicture : public TGraphic, public MarkupPicture {
public:
    // The most bytes LoadFromFile reads for a picture outside a cache.
    static constexpr std::int64_t kDefaultFileSizeLimit = std::int64_t{64} * 1024 * 1024;

    THTMLPicture() = default;
    ~THTMLPicture() override;

    // Published: true draws into the whole target rectangle, false at natural size.
    bool Stretch = false;
    // Raised after a write of Frame has decoded the picture again.
    std::function<void(TGraphic* sender)> OnFrameChange;
    TDownloadErrorEvent OnDownLoadError;
    TDownloadCompleteEvent OnDownLoadComplete;
    TDownloadCancelEvent OnDownLoadCancel;
    TDownloadProgressEvent OnDownLoadProgress;

    // Nothing without a decoded image or when empty; Stretch fills rect, otherwise
    // the natural size at the canvas's pixels per inch from rect's top left.
    void Draw(Canvas& canvas, const TRect& rect) const override;
    // As Draw into each tile, in one call.
    void DrawTiled(Canvas& canvas, const TRect& corners, TSize tile) const override;
    bool Empty() const override { return empty_; }
    int Width() const override;  // natural size at 96 pixels per inch; 0 undecoded
    int Height() const override;
    void SetWidth(int) override {}  // the size is the image's own
    void SetHeight(int) override {}

    // Empties the picture and sets Frame to 1 (re-decoding the old bytes), then
    // copies and decodes the bytes of a THTMLPicture source; null clears the bytes;
    // a source of another class leaves them. Stretch and the events stay.
    void Assign(const TPersistent* source) override;
    // The whole device from its start, decoded; then OnChange.
    void LoadFromStream(QIODevice* stream) override;
    // All bytes, from the first, at the device's current position.
    void SaveToStream(QIODevice* stream) const override;
    // As LoadFromStream from the file; never fails: any failure leaves the picture
    // empty (the old bytes kept when the file could not be read). Only a regular
    // file within the size limit is read; anything else fails to read. A cache
    // picture takes the bytes another picture of its cache holds of the same file.
    void LoadFromFile(const QString& fileName) override;
    // As LoadFromStream without OnChange (the stored "Data").
    void ReadData(QIODevice* stream) override;
    void WriteData(QIODevice* stream) const override;

    // Loads the named raw-data resource (name in Windows-1252); nothing when there
    // is none. Decoding failures pass to the caller.
    void LoadFromResource(const std::string& name);
    // Resolves a markup location (Windows-1252), see the header's opening. A
    // "FILE://" path is loaded through LoadFromFile (overridable) with the file it
    // names, or as given when no file matches it (this class's LoadFromFile then
    // knows it is missing without looking).
    void LoadFromLocation(const std::string& reference) override;

    bool IsGifData() const;
    int CountFrames() override;  // frame starts in the bytes; -1 when not a GIF
    // Layout size: the GIF's logical screen when known, else Width / Height.
    int PixelWidth() const override;
    int PixelHeight() const override;
    int FrameOffsetX() const override { return frameOffsetX_; }
    int FrameOffsetY() const override { return frameOffsetY_; }
    std::uint64_t ChangeCount() const override { return changes_ << 1 | (Stretch ? 1 : 0); }
    int GifScreenWidth() const { return gifScreenWidth_; }
    int GifScreenHeight() const { return gifScreenHeight_; }

    int Frame() const { return frame_; }
    // Stores the 1-based frame; with bytes present decodes again, then OnFrameChange.
    void SetFrame(int value);

    bool LoadInBackground() const { return loadInBackground_; }
    void SetLoadInBackground(bool value) override { loadInBackground_ = value; }
    bool DownloadPending() const { return downloadPending_; }
    const std::string& PendingLocation() const { return pendingLocation_; }
    const std::string& CacheKey() const { return cacheKey_; }
    // The bytes as loaded; read again when the cache let go of them (empty when
    // their file has changed or gone since).
    const QByteArray& SourceBytes() const { return HeldBytes(); }
    // The decoded pixels (decoded again when the cache dropped them); null when
    // there is no decoded image.
    const Bitmap* DecodedBitmap() const { return Pixels(); }

    // "Stretch", "Frame", then "Data" when not empty.
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    bool ReadProperty(const std::string& name, const StoredValue& value) override;

private:
    friend class THTMLPictureCache;
    friend class DecodedPixelBudget;

    static constexpr int kReferencePpi = 96;

    void ReadBytesFrom(QIODevice* stream);
    void StoreBytes(const QByteArray& bytes);
    // The picture's bytes are now `source`'s.
    void TakeSource(std::shared_ptr<PictureSource> source);
    void ClearSource();
    qsizetype SourceSize() const { return source_ ? source_->Size() : 0; }
    const QByteArray& HeldBytes() const;
    // The file's bytes: another picture's of the cache, else read; null when
    // the file cannot be read.
    std::shared_ptr<PictureSource> FileSource(const QString& fileName) const;
    // The bytes just loaded from the resource can be read from it again.
    void NoteResourceBytes(const QString& path, const PictureSource* before);
    // Bytes that did not decode are not needed to draw: a cache picture lets them
    // go when they can be read again.
    void LetGoOfUndecodedBytes();
    GifFrameSelection BytesForDecoder() const;
    // The picture's size at the canvas's pixels per inch.
    TSize NaturalSize(const Canvas& canvas) const;
    void DecodePicture();
    void ClearDecoded();
    bool RedecodeForAssign();
    // A "FILE://" location's path: the file it names, or the path as given.
    void LoadFromFileLocation(const QString& path);
    // A location's text in the encoding of the cache's locations.
    QString LocationText(const std::string& text) const;
    void SetCacheKey(const std::string& key);
    std::int64_t FileSizeLimit() const;

    // The decoded pixels stand for what the bytes give, so they may go and come
    // back under const: the cache's budget drops them, Pixels decodes them again.
    void KeepDecoded(DecodedPicture decoded);
    void ReleaseDecoded();
    const Bitmap* Pixels() const;
    void DropDecodedPixels() const;
    void UsePixels() const;
    std::size_t PixelBytes() const;

    // What the picture shows changed: new bytes, pixels of another frame, emptied.
    void MarkChanged() { ++changes_; }
    void MarkEmpty() {
        empty_ = true;
        MarkChanged();
    }

    std::uint64_t changes_ = 0;
    THTMLPictureCache* cache_ = nullptr;  // the cache that made the picture, if any
    std::size_t cachePosition_ = 0;       // its place among the cache's pictures

    std::shared_ptr<PictureSource> source_;  // null: no bytes
    // The path LoadFromLocation hands LoadFromFile for a "FILE://" location no
    // file matches.
    std::optional<QString> unmatchedLocationPath_;
    bool empty_ = true;
    mutable std::optional<DecodedPicture> decoded_;
    mutable bool pixelsDropped_ = false;
    mutable std::size_t droppedPixelBytes_ = 0;  // what they held, to make room for
    std::string pendingLocation_;
    std::string cacheKey_;
    bool loadInBackground_ = true;
    bool downloadPending_ = false;
    int frame_ = 1;
    int knownFrameCount_ = -1;
    std::uint16_t frameOffsetX_ = 0;
    std::uint16_t frameOffsetY_ = 0;
    std::uint16_t gifScreenWidth_ = 0;
    std::uint16_t gifScreenHeight_ = 0;
};

}  // namespace htmlpopup
