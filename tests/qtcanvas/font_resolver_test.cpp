// Which Qt fonts the renderer's font values become: the Windows dialog faces are
// the "Tahoma" fontconfig finds, its small sizes drawn from their bitmaps, and
// resolving fonts adds nothing to the application's fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <string>

#include "FontResolver.h"
#include "support/QtTestApp.h"

namespace htmlpopup {
namespace {

TFont Font(const std::string& name, int points, bool bold = false) {
    TFont font;
    font.Name = name;
    font.Size = points;
    font.Style.Bold = bold;
    return font;
}

TEST(FontResolver, ResolvingFontsAddsNoApplicationFonts) {
    EnsureQtApplication();
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"MS Sans Serif", "Tahoma", "Symbol", "Arial", "", "No Such Face"}) {
        for (int points : {8, 12}) {
            for (bool bold : {false, true}) FontResolver::Resolve(Font(name, points, bold), 96);
        }
    }
    // Application fonts are numbered from 0 as they are added.
    for (int id = 0; id < 8; ++id)
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).isEmpty());
    EXPECT_EQ(QFontDatabase::families(), families);
}

TEST(FontResolver, ClassicFacesAreFontconfigsTahomaWithItsBitmapsAtSmallSizes) {
    EnsureQtApplication();
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        GTEST_SKIP() << "fontconfig sees no Tahoma (scripts/install-deps lets it see fonts-wine's)";
    for (const char* name : {"MS Sans Serif", "ms sans serif", "Tahoma", "MS Shell Dlg 2", ""}) {
        SCOPED_TRACE(name);
        const auto small = FontResolver::Resolve(Font(name, 8), 96);
        EXPECT_EQ(QFontInfo(small->Font()).family(), QStringLiteral("Tahoma"));
        EXPECT_TRUE(small->FromBitmapStrike());
        EXPECT_TRUE(FontResolver::Resolve(Font(name, 8, true), 96)->FromBitmapStrike());
        EXPECT_FALSE(FontResolver::Resolve(Font(name, 12), 96)->FromBitmapStrike())
            << "16 pixels: no bitmaps";
    }
    EXPECT_NE(QFontInfo(FontResolver::Resolve(Font("Arial", 8), 96)->Font()).family(),
              QStringLiteral("Tahoma"));
}

}  // namespace
}  // namespace htmlpopup
