// The inputs every implementation in the benchmark gets, in the form each one
// reads: the demo popup's text as our markup and as the equivalent HTML for Qt's
// rich text and litehtml, long texts made of the demo's lines repeated, the words
// of a text for the font-metrics floor, the demo font as Qt draws it and the
// demo's "INFO" picture.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <string>

#include "PictureContainer.h"
#include "Types.h"

namespace htmlpopup::bench {

// The popup's outer size in the demo and its frame; the text rectangle follows.
constexpr int kDemoPopupSize = 150;
constexpr int kDemoBorderSize = 8;
// The width the long texts are laid out in.
constexpr int kLongTextWidth = 400;

// The demo popup's text as the popup hands it to the window: its four lines, each
// followed by CR LF.
std::string DemoMarkup();
// The same text for an HTML engine: the same breaks, bold, colour, anchor, image.
QString DemoHtml();

// The demo's text translated, for the UTF-8 mode: its markup in UTF-8 and the
// same text as HTML.
enum class Translation { German, Japanese };
std::string TranslatedDemoMarkup(Translation translation);
QString TranslatedDemoHtml(Translation translation);

// About `bytes` bytes of the demo's lines (the last one empty) repeated, as markup
// and as HTML with the same content.
std::string RepeatedMarkup(std::size_t bytes);
QString RepeatedHtml(std::size_t bytes);
// The words of the repeated text's shown characters, in order.
QStringList RepeatedWords(std::size_t bytes);
QStringList DemoWords();

// The demo font ("MS Sans Serif", 8 points at 96 pixels per inch: 11 pixels).
TFont DemoFont();
// The Qt font our canvas draws the demo font with, for the peers.
QFont DemoQtFont();

// A container owning the demo's one picture "INFO" (demo/info.ico when the source
// tree has it, else a small icon made here).
struct DemoPictures {
    DemoPictures();
    std::unique_ptr<TPictureContainer> Container;
    QImage Info;  // the same picture's pixels, for the peers
};

// The popup window's text rectangle for the demo's size and frame.
TRect DemoTextRect();

}  // namespace htmlpopup::bench
