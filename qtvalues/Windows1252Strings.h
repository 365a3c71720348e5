// Conversions of the single-byte Windows-1252 text the renderer works in. Qt
// draws and measures Unicode, so every text reaching the Qt canvas passes through
// here; the render tool uses the UTF-8 form for its reports. Bytes 0x80 to 0x9F
// hold the code page's own characters (the euro sign, curly quotes, the per-mille
// sign...); every other byte is the Latin-1 character of the same number. The
// "Symbol" font has its own byte meanings, of which the list bullet matters here.
#pragma once

#include <QChar>
#include <QString>
#include <string>

namespace htmlpopup {

// The Unicode character of one Windows-1252 byte. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same number, as the platform's conversion does.
QChar Windows1252Char(unsigned char byte);

QString Windows1252ToUnicode(const std::string& text);

// The same text as UTF-8 bytes.
std::string Windows1252ToUtf8(const std::string& text);

// A Unicode text back in Windows-1252; characters the code page lacks become "?".
std::string UnicodeToWindows1252(const QString& text);

// The Unicode character the "Symbol" font shows for a byte: 0xB7 is its bullet
// (U+2022); the other bytes keep their Windows-1252 meaning, which for the
// letters the lists use ("o") looks the same.
QChar SymbolFontChar(unsigned char byte);

QString SymbolFontToUnicode(const std::string& text);

}  // namespace htmlpopup
