#include "FontResolver.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "Utf8Strings.h"
#include "Windows1252Strings.h"

namespace htmlpopup {

namespace {

// Faces drawn with Tahoma: the Windows dialog faces.
constexpr std::array<const char*, 5> kTahomaNames = {
    "ms sans serif", "ms shell dlg", "ms shell dlg 2", "microsoft sans serif", "tahoma"};
constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr int kLargestBitmapSize = 12;
constexpr int kMaxCachedFonts = 64;
constexpr int kMaxCachedWidths = 4096;

std::string LowerAscii(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool IsSymbolName(const std::string& name) {
    return LowerAscii(name) == "symbol";
}

int BigEndian16(const QByteArray& table, int offset, bool isSigned) {
    const auto hi = static_cast<unsigned char>(table[offset]);
    const auto lo = static_cast<unsigned char>(table[offset + 1]);
    const int value = hi << 8 | lo;
    return isSigned && value >= 0x8000 ? value - 0x10000 : value;
}

// What tells resolved fonts apart: the face name without letter case, the pixel
// size and the style. Hashed as plain bytes and numbers (Qt's string hash is slow
// on some processors, and every canvas looks its fonts up here).
struct FaceKey {
    std::string LowerName;
    int PixelSize = 0;
    unsigned Style = 0;

    bool operator==(const FaceKey& other) const {
        return PixelSize == other.PixelSize && Style == other.Style && LowerName == other.LowerName;
    }
};

struct FaceKeyHash {
    size_t operator()(const FaceKey& key) const {
        return std::hash<std::string>()(key.LowerName) ^
               (static_cast<size_t>(key.PixelSize) << 4 | key.Style) * 0x9E3779B97F4A7C15ull;
    }
};

using FontCache = std::unordered_map<FaceKey, std::shared_ptr<const ResolvedFont>, FaceKeyHash>;

// Lives as long as the process: fonts must not be released after the
// application object is gone, which a static destructor could do. The fonts of
// an earlier application object are dropped when a new one appears.
FontCache& Cache() {
    static auto* cache = new FontCache;
    static const QCoreApplication* owner = nullptr;
    if (owner != QCoreApplication::instance()) {
        cache->clear();
        owner = QCoreApplication::instance();
    }
    return *cache;
}

unsigned StyleBits(const TFontStyles& s) {
    return (s.Bold ? 1u : 0u) | (s.Italic ? 2u : 0u) | (s.Underline ? 4u : 0u) |
           (s.StrikeOut ? 8u : 0u);
}

}  // namespace

ResolvedFont::ResolvedFont(const ChosenFace& face, bool symbol)
    : font_(face.Font),
      metrics_(face.Font),
      symbol_(symbol),
      fromBitmapStrike_(face.FromBitmapStrike) {
    byteWidths_.fill(-1);
    ReadCellMetrics();
}

const PlacedGlyphs& ResolvedFont::OutlineGlyphs() const {
    if (outlineGlyphs_) return *outlineGlyphs_;
    QFont face = font_;
    // From the outlines, never the bitmaps; hinted vertically only, which lets
    // glyphs sit between whole pixels.
    face.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::ForceOutline | QFont::PreferNoShaping));
    face.setHintingPreference(QFont::PreferVerticalHinting);
    qreal extraWeight = 0;
    if (fromBitmapStrike_) {
        face.setBold(false);
        // A regular stem of this Tahoma is about a tenth of the em, a stem of its
        // bold bitmaps nearly twice that: the difference is smeared on.
        if (font_.bold()) extraWeight = font_.pixelSize() / 13.0;
    }
    outlineGlyphs_.emplace(font_, QRawFont::fromFont(face), extraWeight);
    return *outlineGlyphs_;
}

int ResolvedFont::InkRight(const QString& text) const {
    return font_.italic() ? OutlineGlyphs().InkRight(text) : 0;
}

// Ascent and descent as the platform's font mapper computes them for a TrueType
// face: the OS/2 table's Windows ascent and descent scaled to the em height and
// rounded, the external leading from the hhea line gap. Faces without those
// tables keep Qt's metrics.
void ResolvedFont::ReadCellMetrics() {
    ascent_ = metrics_.ascent();
    descent_ = metrics_.descent();
    externalLeading_ = std::max(0, metrics_.leading());
    averageCharWidth_ = metrics_.averageCharWidth();

    const QRawFont raw = QRawFont::fromFont(font_);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    const QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    const qreal unitsPerEm = raw.isValid() ? raw.unitsPerEm() : 0;
    if (os2.size() < 78 || hhea.size() < 10 || unitsPerEm <= 0) return;

    const qreal scale = font_.pixelSize() / unitsPerEm;
    const int winAscent = BigEndian16(os2, 74, false);
    const int winDescent = BigEndian16(os2, 76, false);
    const int averageWidth = BigEndian16(os2, 2, true);
    const int hheaAscent = BigEndian16(hhea, 4, true);
    const int hheaDescent = BigEndian16(hhea, 6, true);
    const int lineGap = BigEndian16(hhea, 8, true);
    if (winAscent + winDescent <= 0) return;

    ascent_ = qRound(winAscent * scale);
    descent_ = qRound(winDescent * scale);
    const int gap = lineGap - ((winAscent + winDescent) - (hheaAscent - hheaDescent));
    externalLeading_ = std::max(0, qRound(gap * scale));
    if (averageWidth > 0) averageCharWidth_ = std::max(1, qRound(averageWidth * scale));
}

QString ResolvedFont::Decode(const std::string& text, TextEncoding encoding) const {
    if (encoding == TextEncoding::Utf8) return Utf8ToUnicode(text);
    return symbol_ ? SymbolFontToUnicode(text) : Windows1252ToUnicode(text);
}

std::optional<int> ResolvedFont::CachedWidth(int mode, const std::string& text) const {
    if (text.size() == 1) {
        const int width =
            byteWidths_[static_cast<size_t>(mode) * 256 + static_cast<unsigned char>(text[0])];
        if (width < 0) return std::nullopt;
        return width;
    }
    const auto& widths = widths_[static_cast<size_t>(mode)];
    const auto found = widths.find(text);
    if (found == widths.end()) return std::nullopt;
    return found->second;
}

void ResolvedFont::StoreWidth(int mode, const std::string& text, int width) const {
    if (text.size() == 1) {
        byteWidths_[static_cast<size_t>(mode) * 256 + static_cast<unsigned char>(text[0])] = width;
        return;
    }
    auto& widths = widths_[static_cast<size_t>(mode)];
    if (widths.size() >= kMaxCachedWidths) widths.clear();
    widths.emplace(text, width);
}

const ShapedText& ResolvedFont::Shaped(const QString& text) const {
    auto found = shaped_.constFind(text);
    if (found != shaped_.constEnd()) return *found;
    if (shaped_.size() >= static_cast<qsizetype>(kMaxCachedWidths)) shaped_.clear();
    return *shaped_.insert(text, ShapedText(text, font_));
}

QString FontResolver::FamilyFor(const std::string& name, TextEncoding encoding) {
    const std::string lower = LowerAscii(name);
    const QString tahoma = QStringLiteral("Tahoma");
    if (lower.empty()) return tahoma;
    for (const char* tahomaName : kTahomaNames) {
        if (lower == tahomaName) return tahoma;
    }
    // The Symbol face's bytes are turned into Unicode (SymbolFontToUnicode) and
    // drawn with Tahoma, which has the characters they stand for.
    if (lower == "symbol") return tahoma;
    return encoding == TextEncoding::Utf8 ? Utf8ToUnicode(name) : Windows1252ToUnicode(name);
}

int FontResolver::PixelSize(int points, int pixelsPerInch) {
    // A size of 0 asks the platform for its default height: that of a new font. A
    // negative size is a cell height there; its magnitude is close enough here.
    const long long ppi = pixelsPerInch > 0 ? pixelsPerInch : 96;
    const long long size = points == 0 ? TFont().Size : std::llabs(static_cast<long long>(points));
    const long long pixels = (size * ppi + 36) / 72;  // MulDiv: halves away from zero
    return static_cast<int>(std::clamp<long long>(pixels, 1, kMaxPixelSize));
}

std::shared_ptr<const ResolvedFont> FontResolver::Resolve(const TFont& font, int pixelsPerInch,
                                                          TextEncoding encoding) {
    // A name outside ASCII reads differently in the two encodings.
    std::string key = LowerAscii(font.Name);
    const bool ascii = std::all_of(font.Name.begin(), font.Name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (encoding == TextEncoding::Utf8 && !ascii) key.insert(0, 1, '\x02');
    return Cached(std::move(key), PixelSize(font.Size, pixelsPerInch), font.Style,
                  FamilyFor(font.Name, encoding), IsSymbolName(font.Name));
}

std::shared_ptr<const ResolvedFont> FontResolver::ResolveQtFont(const QFont& font,
                                                                const TFontStyles& style,
                                                                int pixelsPerInch) {
    const double ppi = pixelsPerInch > 0 ? pixelsPerInch : 96;
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * ppi / 72.0;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixelSize);
    const QString family = font.family();
    return Cached('\x01' + family.toLower().toStdString(), pixelSize, style, family, false);
}

TFont FontResolver::StandIn(const QFont& font, TColor color) {
    TFont standIn;
    standIn.Name = font.family().toStdString();
    standIn.Size = font.pointSizeF() > 0 ? static_cast<int>(std::lround(font.pointSizeF()))
                                         : static_cast<int>(std::lround(font.pixelSize() * 0.75));
    standIn.Style.Bold = font.weight() >= QFont::DemiBold;
    standIn.Style.Italic = font.italic();
    standIn.Style.Underline = font.underline();
    standIn.Style.StrikeOut = font.strikeOut();
    standIn.Color = color;
    return standIn;
}

std::shared_ptr<const ResolvedFont> FontResolver::Cached(std::string key, int pixelSize,
                                                         const TFontStyles& style,
                                                         const QString& family, bool symbol) {
    FaceKey faceKey{std::move(key), pixelSize, StyleBits(style)};
    FontCache& cache = Cache();
    if (auto found = cache.find(faceKey); found != cache.end()) return found->second;
    auto resolved =
        std::make_shared<const ResolvedFont>(ChooseFont(family, pixelSize, style), symbol);
    if (cache.size() >= kMaxCachedFonts) cache.clear();
    cache.emplace(std::move(faceKey), resolved);
    return resolved;
}

// The Tahoma of fonts-wine carries hand-made bitmaps for the small sizes, which
// draw the face as Windows shows it: crisp, in whole-pixel
// advances. Its outlines are poor (the bold one not bold at all), and so are its
// bold bitmaps above 12 pixels, which are the regular ones; at those sizes, and
// where fontconfig has no Tahoma, DejaVu Sans draws instead, in both weights.
ChosenFace FontResolver::ChooseFont(const QString& family, int pixelSize,
                                    const TFontStyles& style) {
    QFont qfont = MakeFont(family, pixelSize, style);
    if (family != QLatin1String("Tahoma")) return ChosenFace{qfont};
    if (pixelSize <= kLargestBitmapSize && HasBitmapStrike(qfont, pixelSize)) {
        qfont.setStyleStrategy(
            static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::PreferNoShaping));
        return ChosenFace{qfont, true};
    }
    if (!QFontDatabase::hasFamily(QString::fromLatin1(kFallbackFamily))) return ChosenFace{qfont};
    return ChosenFace{MakeFont(QString::fromLatin1(kFallbackFamily), pixelSize, style)};
}

QFont FontResolver::MakeFont(const QString& family, int pixelSize, const TFontStyles& style) {
    QFont qfont(family);
    qfont.setPixelSize(pixelSize);
    qfont.setBold(style.Bold);
    qfont.setItalic(style.Italic);
    qfont.setUnderline(style.Underline);
    qfont.setStrikeOut(style.StrikeOut);
    // Whole-pixel advances without kerning or ligatures, like the platform's text
    // output: a run's width is then the sum of the widths of its pieces.
    qfont.setKerning(false);
    qfont.setStyleStrategy(QFont::PreferNoShaping);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    return qfont;
}

// Whether the face behind `qfont` has an embedded bitmap strike of that size
// (the EBLC table's list of sizes).
bool FontResolver::HasBitmapStrike(const QFont& qfont, int pixelSize) {
    const QRawFont raw = QRawFont::fromFont(qfont);
    if (!raw.isValid()) return false;
    const QByteArray eblc = raw.fontTable("EBLC");
    constexpr int kHeader = 8, kSizeRecord = 48, kPpemY = 45;
    if (eblc.size() < kHeader) return false;
    const quint32 count = static_cast<quint32>(BigEndian16(eblc, 4, false)) << 16 |
                          static_cast<quint32>(BigEndian16(eblc, 6, false));
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype record = kHeader + static_cast<qsizetype>(i) * kSizeRecord;
        if (record + kSizeRecord > eblc.size()) break;
        if (static_cast<unsigned char>(eblc[record + kPpemY]) == pixelSize) return true;
    }
    return false;
}

}  // namespace htmlpopup
