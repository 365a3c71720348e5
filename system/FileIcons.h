// File-type icons from the desktop's icon theme, for the markup's "SSYS:" (16 x 16)
// and "LSYS:" (32 x 32) image sources. A name is turned into an icon index: a
// number is the index itself, an existing file or folder gets the icon of its type
// as the MIME database sees it, and any other name the icon its extension implies,
// found without touching the disk. Indexes are handed out once per process and
// never change, so an index written in a text keeps showing the same icon.
//
// Fixed indexes (the basic icons, always present):
//   0 generic file        application-x-generic (also application-octet-stream, unknown)
//   1 folder              folder (also inode-directory)
//   2 executable program  application-x-executable
//   3 text file           text-x-generic (also text-plain)
//   4 image               image-x-generic
//   5 audio               audio-x-generic
//   6 video               video-x-generic
//   7 archive             package-x-generic (also application-x-archive)
//   8 document            x-office-document
//   9 web page            text-html
// Any other theme icon that a name leads to gets the next free index, 10 onwards,
// on first use.
//
// Icons are looked up by their freedesktop names, the specific one of the file
// type first and then its generic one. When the application has not chosen an
// icon theme that has the basic icons (as under the offscreen platform or a bare
// X session), the system's icon folders are searched and "Adwaita" (then
// "breeze", "gnome", "Tango", "hicolor") is chosen. Without any theme, or without
// a QGuiApplication, a plain page (a folder shape for index 1) is drawn instead,
// so that an icon always shows. Icons are rendered on the GUI thread, each also at
// two and three times its size, for screens scaled up (the layout size stays).
#pragma once

#include <QImage>
#include <QString>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "MarkupSources.h"
#include "Types.h"

class QMimeType;

namespace htmlpopup {

namespace FileIconIndex {
constexpr int GenericFile = 0;
constexpr int Folder = 1;
constexpr int Executable = 2;
constexpr int TextFile = 3;
constexpr int Image = 4;
constexpr int Audio = 5;
constexpr int Video = 6;
constexpr int Archive = 7;
constexpr int Document = 8;
constexpr int WebPage = 9;
constexpr int FixedCount = 10;
}  // namespace FileIconIndex

class FileIcons : public FileIconSource {
public:
    static constexpr int SmallSize = 16;
    static constexpr int LargeSize = 32;

    FileIcons();

    // `name` is Windows-1252 text: a number ("+3", "-1", "12"), a path, or a file
    // name or bare extension (".TXT") whose type is looked up by name only.
    int IconIndex(const std::string& name) const override;
    TSize IconSize(bool large) const override;
    // The icon at 16 x 16 (or 32 x 32 when large), premultiplied, with alpha, and
    // at two and three times that size as its larger sizes; empty for an index that
    // was never handed out (a negative one too).
    Bitmap IconBitmap(int index, bool large) const override;

    // How many indexes exist so far (the fixed ones included).
    int IconCount() const;
    // The theme icon name an index stands for; empty beyond the list.
    std::string IconName(int index) const;

private:
    struct Entry {
        std::vector<QString> ThemeNames;            // tried in order
        int Fallback = FileIconIndex::GenericFile;  // whose icon stands in when none is found
    };

    // The device pixel ratios the icons are also rendered for (1.25 and 1.5 take
    // the ratio 2 icon, scaled down).
    static constexpr int kDeviceScales[] = {2, 3};

    int IndexOfType(const QMimeType& type) const;
    int IndexOfThemeIcon(const QString& iconName, int fallback) const;
    Bitmap Render(int index, int size) const;
    QImage RenderImage(int index, int size) const;

    mutable std::mutex mutex_;
    mutable std::vector<Entry> entries_;
    mutable std::map<std::pair<int, int>, Bitmap> rendered_;  // by (index, size)
};

// The process-wide icon source the popups draw from.
const FileIcons& SystemFileIcons();

}  // namespace htmlpopup
