/*
 * Keeps a picture as its encoded bytes plus the image decoded from them for one frame. Loading
 * from a stream, file or resource comes down to TakeSource, which replaces the bytes, followed by
 * DecodePicture, which replaces the image. With a cache, the bytes come under its source budget
 * and the pixels under its pixel budget. Dropped pixels leave the picture's size in place, and
 * Pixels decodes them again at the next draw. A new source resets the frame count, which has to be
 * taken again before a frame is chosen.
 */
#include "HTMLPicture.h"

#include <QFile>
#include <QIODevice>
#include <limits>
#include <new>

#include "ClampedMath.h"
#include "DownLoadThread.h"
#include "Exception.h"
#include "HTMLPictureCache.h"
#include "LocationPaths.h"
#include "RegularFile.h"
#include "Resources.h"
#include "Utf8Strings.h"
#include "Windows1252Strings.h"

namespace htmlpopup {

namespace {

constexpr int kHimetricPerInch = 2540;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

const QByteArray& NoBytes() {
    static const QByteArray none;
    return none;
}

}  // namespace

// The pixel budget keeps the picture's address, so its entry has to go before the picture does.
THTMLPicture::~THTMLPicture() {
    if (cache_ == nullptr) return;
    cache_->pixelBudget_.Release(*this);
    if (source_) cache_->sourceBudget_.GiveUp(*source_);
}

// Needs decoded_ to be set. For example, 1270 himetric on a canvas of 192 pixels per inch give
// 1270 * 192 / 2540 = 96 pixels.
TSize THTMLPicture::NaturalSize(const Canvas& canvas) const {
    return TSize{MulDiv(decoded_->WidthHimetric, canvas.PixelsPerInchX(), kHimetricPerInch),
                 MulDiv(decoded_->HeightHimetric, canvas.PixelsPerInchY(), kHimetricPerInch)};
}

void THTMLPicture::Draw(Canvas& canvas, const TRect& rect) const {
    // Bytes that failed to decode leave empty_ false and decoded_ unset, so both are tested.
    if (empty_ || !decoded_) return;
    const Bitmap* pixels = Pixels();
    if (pixels == nullptr) return;
    if (Stretch) {
        canvas.DrawBitmap(rect, *pixels);
        return;
    }
    const TSize size = NaturalSize(canvas);
    canvas.DrawBitmap(
        {rect.Left, rect.Top, ClampAdd(rect.Left, size.Width), ClampAdd(rect.Top, size.Height)},
        *pixels);
}

void THTMLPicture::DrawTiled(Canvas& canvas, const TRect& corners, TSize tile) const {
    if (empty_ || !decoded_) return;
    const Bitmap* pixels = Pixels();
    if (pixels == nullptr) return;
    canvas.DrawTiledBitmap(corners, tile, Stretch ? tile : NaturalSize(canvas), *pixels);
}

int THTMLPicture::Width() const {
    return decoded_ ? MulDiv(decoded_->WidthHimetric, kReferencePpi, kHimetricPerInch) : 0;
}

int THTMLPicture::Height() const {
    return decoded_ ? MulDiv(decoded_->HeightHimetric, kReferencePpi, kHimetricPerInch) : 0;
}

int THTMLPicture::PixelWidth() const {
    if (!decoded_) return 0;
    // For a GIF with frame starts this is the logical screen, which a single frame may not fill; a
    // stored width of 0 falls back to the decoded one.
    return gifScreenWidth_ != 0 ? gifScreenWidth_ : Width();
}

int THTMLPicture::PixelHeight() const {
    if (!decoded_) return 0;
    return gifScreenHeight_ != 0 ? gifScreenHeight_ : Height();
}

bool THTMLPicture::IsGifData() const {
    return source_ && source_->IsGif();
}

// Bytes a cache let go of and cannot read again have no frames to count now.
int THTMLPicture::CountFrames() {
    if (knownFrameCount_ != -1) return knownFrameCount_;
    if (!IsGifData()) return -1;
    const QByteArray& bytes = HeldBytes();
    if (bytes.size() != SourceSize()) return 0;
    knownFrameCount_ = CountGifFrameStarts(bytes);
    return knownFrameCount_;
}

const QByteArray& THTMLPicture::HeldBytes() const {
    if (!source_) return NoBytes();
    if (cache_ != nullptr) return cache_->sourceBudget_.BytesOf(*source_);
    return source_->Bytes();
}

// For a GIF with frame starts, the chosen frame's bytes; otherwise all of them.
// The frames must have been counted for the present bytes.
GifFrameSelection THTMLPicture::BytesForDecoder() const {
    const QByteArray& bytes = HeldBytes();
    if (IsGifData() && knownFrameCount_ > 0) return SelectGifFrame(bytes, frame_);
    return {bytes, 0, 0};
}

void THTMLPicture::DecodePicture() {
    try {
        const bool gifFrames = IsGifData() && CountFrames() > 0;
        const QByteArray bytes = HeldBytes();  // kept while decoding
        const GifFrameSelection selection =
            gifFrames ? SelectGifFrame(bytes, frame_) : GifFrameSelection{bytes, 0, 0};
        frameOffsetX_ = frameOffsetY_ = gifScreenWidth_ = gifScreenHeight_ = 0;
        if (gifFrames) {
            // The logical screen size lies at bytes 6 to 9 of the whole GIF, low byte first: 40 01
            // at 6 is 0x0140, a width of 320.
            gifScreenWidth_ = GifWord(bytes, 6);
            gifScreenHeight_ = GifWord(bytes, 8);
            frameOffsetX_ = selection.OffsetX;
            frameOffsetY_ = selection.OffsetY;
        }
        // The old image goes before the new one is made, so both need not fit in memory together,
        // and a failed decode leaves decoded_ unset, which LetGoOfUndecodedBytes tests.
        ReleaseDecoded();
        KeepDecoded(DecodePictureBytes(selection.Kept));
    } catch (const std::bad_alloc&) {
        LetGoOfUndecodedBytes();
        throw Exception("Could not allocate memory for image");
    } catch (const Exception&) {
        LetGoOfUndecodedBytes();
        throw;
    }
}

void THTMLPicture::LetGoOfUndecodedBytes() {
    if (cache_ != nullptr && source_ && !decoded_) cache_->sourceBudget_.LetGo(*source_);
}

void THTMLPicture::ClearDecoded() {
    ReleaseDecoded();
    MarkChanged();
    // DecodePicture calls ReleaseDecoded instead of this method, since by then it has set these
    // four values for the new frame.
    frameOffsetX_ = frameOffsetY_ = gifScreenWidth_ = gifScreenHeight_ = 0;
}

void THTMLPicture::KeepDecoded(DecodedPicture decoded) {
    decoded_ = std::move(decoded);
    MarkChanged();
    pixelsDropped_ = false;
    UsePixels();
}

void THTMLPicture::ReleaseDecoded() {
    decoded_.reset();
    pixelsDropped_ = false;
    if (cache_ != nullptr) cache_->pixelBudget_.Release(*this);
}

// Decoding the same bytes for the same frame gives the same pixels again. Should
// that fail now (memory, or bytes that cannot be read again), the picture draws
// nothing this time and tries again the next.
const Bitmap* THTMLPicture::Pixels() const {
    if (!decoded_) return nullptr;
    try {
        if (pixelsDropped_) {
            // This picture left the budget when its pixels were dropped, so room for their former
            // size has to be asked for: with a limit of 256 MiB and 61 MiB dropped, the others are
            // cut to at most 195 MiB before the decode.
            if (cache_ != nullptr) cache_->pixelBudget_.MakeRoom(droppedPixelBytes_);
            decoded_->Pixels = DecodePictureBytes(BytesForDecoder().Kept).Pixels;
            pixelsDropped_ = false;
        }
        UsePixels();
    } catch (const Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Points into decoded_, so it shows the image only until another picture's use of the budget
    // drops these pixels or a new decode replaces them.
    return &decoded_->Pixels;
}

// Called by the budget after it has removed this picture's entry, so nothing is released here. The
// size is noted first, because the emptied bitmap no longer tells it and Pixels needs it for
// MakeRoom.
void THTMLPicture::DropDecodedPixels() const {
    droppedPixelBytes_ = PixelBytes();
    decoded_->Pixels = Bitmap();
    pixelsDropped_ = true;
}

std::size_t THTMLPicture::PixelBytes() const {
    return decoded_->Pixels.ByteCount();
}

void THTMLPicture::UsePixels() const {
    if (cache_ != nullptr) cache_->pixelBudget_.Use(*this, PixelBytes());
}

// With no bytes yet the number is only kept, and a later LoadFromStream or ReadData decodes that
// frame. A decode that throws leaves the new number in place and OnFrameChange unraised.
void THTMLPicture::SetFrame(int value) {
    frame_ = value;
    if (SourceSize() == 0) return;
    DecodePicture();
    if (OnFrameChange) OnFrameChange(this);
}

void THTMLPicture::StoreBytes(const QByteArray& bytes) {
    TakeSource(std::make_shared<PictureSource>(bytes));
}

void THTMLPicture::TakeSource(std::shared_ptr<PictureSource> source) {
    // Taken before the old source is given up: FileSource can return the very source held now, and
    // an exception here leaves the old source in place.
    if (cache_ != nullptr) cache_->sourceBudget_.Take(source);
    ClearSource();
    source_ = std::move(source);
    knownFrameCount_ = -1;
    empty_ = false;
    MarkChanged();
}

void THTMLPicture::ClearSource() {
    if (cache_ != nullptr && source_) cache_->sourceBudget_.GiveUp(*source_);
    source_.reset();
}

void THTMLPicture::ReadBytesFrom(QIODevice* stream) {
    if (!stream->isReadable()) throw Exception("Stream read error");
    // A seekable device is read from its start, whatever its position; a sequential one from where
    // it stands.
    if (!stream->isSequential() && !stream->seek(0)) throw Exception("Stream read error");
    try {
        StoreBytes(stream->readAll());
    } catch (const std::bad_alloc&) {
        throw Exception("Could not allocate memory for image");
    }
    DecodePicture();
}

void THTMLPicture::LoadFromStream(QIODevice* stream) {
    if (!stream) return;
    ReadBytesFrom(stream);
    Changed();
}

void THTMLPicture::ReadData(QIODevice* stream) {
    if (stream) ReadBytesFrom(stream);
}

void THTMLPicture::SaveToStream(QIODevice* stream) const {
    if (!stream) return;
    const QByteArray& bytes = HeldBytes();
    if (stream->write(bytes) != bytes.size()) throw Exception("Stream write error");
}

void THTMLPicture::WriteData(QIODevice* stream) const {
    SaveToStream(stream);
}

std::int64_t THTMLPicture::FileSizeLimit() const {
    return cache_ != nullptr ? cache_->FileSizeLimit() : kDefaultFileSizeLimit;
}

// A file that cannot be shown is no error for the caller: the picture is simply
// empty. Markup may name thousands of missing files, so an unreadable one is
// told apart without an exception, and one that no entry matched is not even
// looked for.
void THTMLPicture::LoadFromFile(const QString& fileName) {
    if (unmatchedLocationPath_ && *unmatchedLocationPath_ == fileName) {
        MarkEmpty();
        return;
    }
    try {
        std::shared_ptr<PictureSource> source = FileSource(fileName);
        if (!source) {
            MarkEmpty();
            return;
        }
        TakeSource(std::move(source));
        DecodePicture();
        Changed();
    } catch (...) {
        MarkEmpty();
    }
}

// The same file is the same device and inode, whatever path names it; its bytes
// are those another picture read while its size and times are unchanged.
std::shared_ptr<PictureSource> THTMLPicture::FileSource(const QString& fileName) const {
    if (cache_ != nullptr) {
        const std::optional<FileIdentity> identity = RegularFileIdentity(fileName);
        if (!identity) return nullptr;
        std::shared_ptr<PictureSource> kept = cache_->sourceBudget_.SourceOfFile(*identity);
        if (kept && identity->Size <= FileSizeLimit()) return kept;
    }
    RegularFileContent file = ReadRegularFile(fileName, FileSizeLimit());
    if (!file.Ok()) return nullptr;
    auto source = std::make_shared<PictureSource>(std::move(file.Bytes));
    source->ReadableFromFile(fileName, file.Identity);
    return source;
}

// The Frame reset of Assign decodes bytes that are about to be replaced; when they
// cannot be decoded that must not stop the assignment.
bool THTMLPicture::RedecodeForAssign() {
    try {
        DecodePicture();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Copies only the bytes: the result shows frame 1 and keeps its own Stretch. Old bytes are first
// decoded again at frame 1, and OnFrameChange is raised for the reset only when that works. A null
// source clears bytes and image without raising OnChange.
void THTMLPicture::Assign(const TPersistent* source) {
    MarkEmpty();
    ReleaseDecoded();
    knownFrameCount_ = -1;
    frame_ = 1;
    if (SourceSize() > 0 && RedecodeForAssign() && OnFrameChange) OnFrameChange(this);
    if (source == nullptr) {
        // The reset above decoded (and counted) the old bytes; none of it stays.
        ClearSource();
        knownFrameCount_ = -1;
        ClearDecoded();
        return;
    }
    const auto* picture = dynamic_cast<const THTMLPicture*>(source);
    if (picture == nullptr) return;
    StoreBytes(picture->SourceBytes());
    DecodePicture();
    Changed();
}

void THTMLPicture::LoadFromResource(const std::string& name) {
    const QString path = FindRawDataResource(LocationText(name));
    if (path.isEmpty()) return;
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly)) return;
    // TakeSource installs the new source before decoding, so even a load that throws may have
    // replaced it. Comparing addresses tells, as the new source is made while the old one still
    // exists.
    const PictureSource* before = source_.get();
    try {
        LoadFromStream(&resource);
    } catch (...) {
        NoteResourceBytes(path, before);
        throw;
    }
    NoteResourceBytes(path, before);
}

void THTMLPicture::NoteResourceBytes(const QString& path, const PictureSource* before) {
    if (!source_ || source_.get() == before) return;
    source_->ReadableFromResource(path);
    if (cache_ == nullptr) return;
    cache_->sourceBudget_.Used(*source_);
    // DecodePicture's own call came before the source had its resource path, so undecoded bytes
    // are offered again now.
    LetGoOfUndecodedBytes();
}

// Upper-cases the whole reference, so a path pics/a.png arrives as PICS/A.PNG and
// LoadFromFileLocation has to match it without regard to case. Other schemes load nothing here:
// the location is recorded, and in the background a thread is started.
void THTMLPicture::LoadFromLocation(const std::string& reference) {
    const std::string upper = UpperCaseAscii(reference);
    if (StartsWith(upper, "RES://")) {
        SetCacheKey(upper);
        const std::string name = upper.substr(6);
        if (!name.empty()) LoadFromResource(name);
    } else if (StartsWith(upper, "FILE://")) {
        SetCacheKey(upper);
        const std::string path = upper.substr(7);
        if (!path.empty()) LoadFromFileLocation(LocationText(path));
    } else if (loadInBackground_) {
        if (downloadPending_) return;
        pendingLocation_ = upper;
        downloadPending_ = true;
        TDownLoadThread::Start(this);
    } else {
        pendingLocation_ = upper;
        SetCacheKey(upper);
    }
}

QString THTMLPicture::LocationText(const std::string& text) const {
    const bool utf8 = cache_ != nullptr && cache_->LocationEncoding() == TextEncoding::Utf8;
    return utf8 ? Utf8ToUnicode(text) : Windows1252ToUnicode(text);
}

void THTMLPicture::LoadFromFileLocation(const QString& path) {
    if (const std::optional<QString> file = FindPathIgnoringCase(path)) {
        LoadFromFile(*file);
        return;
    }
    // Makes LoadFromFile mark the picture empty without going to the disk again. Both ways out
    // clear it, since a path left behind would turn away a later direct load of the same name.
    unmatchedLocationPath_ = path;
    try {
        LoadFromFile(path);
    } catch (...) {
        unmatchedLocationPath_.reset();
        throw;
    }
    unmatchedLocationPath_.reset();
}

void THTMLPicture::SetCacheKey(const std::string& key) {
    if (key == cacheKey_) return;
    // The copy is needed because the cache is told after the change: it gets the picture under its
    // new key together with the old one.
    const std::string oldKey = cacheKey_;
    cacheKey_ = key;
    if (cache_ != nullptr) cache_->RefileUnderNewKey(*this, oldKey);
}

// Frame goes out before Data, so a new picture reading in this order only notes the number and
// then decodes once, with the right frame; the other order would decode twice.
void THTMLPicture::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    out.push_back({prefix + "Stretch", StoredValue::MakeBoolean(Stretch)});
    out.push_back({prefix + "Frame", StoredValue::MakeInteger(frame_)});
    TGraphic::WriteProperties(out, prefix);
}

bool THTMLPicture::ReadProperty(const std::string& name, const StoredValue& value) {
    if (name == "Stretch") {
        if (!value.IsBoolean()) throw Exception("Invalid property value for Stretch");
        Stretch = value.ValueKind == StoredValue::Kind::True;
        return true;
    }
    if (name == "Frame") {
        if (value.ValueKind != StoredValue::Kind::Integer ||
            value.Integer < std::numeric_limits<int>::min() ||
            value.Integer > std::numeric_limits<int>::max())
            throw Exception("Invalid property value for Frame");
        SetFrame(static_cast<int>(value.Integer));
        return true;
    }
    return TGraphic::ReadProperty(name, value);
}

}  // namespace htmlpopup
