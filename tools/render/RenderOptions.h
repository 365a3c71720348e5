// The command line of htmlpopup-render: what to render and how, read from a table
// of options so that a new option is one more row. Values are checked strictly;
// a bad one is reported by its option's name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RenderMarkup.h"
#include "Types.h"

namespace htmlpopup {

struct RenderOptions {
    std::string InputPath;  // empty or "-": standard input
    RenderMarkupParams Params;
    TFont Font;
    TColor Background = clWhite;  // of the image, and the canvas brush on entry
    bool FixedMetrics = false;
    bool Trace = false;
    bool Help = false;
    std::string PngPath;
    std::optional<TSize> ImageSize;
    std::vector<std::string> ImageListFiles;  // images of one size, index order as given
    struct NamedPicture {
        std::string Name;
        std::string Path;
    };
    std::vector<NamedPicture> Pictures;  // the picture container's items
    bool PopupImages = false;            // the images as htmlpopup::Popup shows them
    int PixelsPerInch = 0;               // 0: the canvas's own
    double DevicePixelRatio = 1;         // of the PNG; the layout stays in layout pixels
};

struct ParsedOptions {
    RenderOptions Options;
    std::string Error;  // empty when the command line was good
};

ParsedOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// The text --help prints.
std::string RenderUsage();

// A colour as the options take it: a decimal or 0x-hexadecimal TColor number, or
// a colour name (clRed, clInfoBk, clNone...) in any letter case.
std::optional<TColor> ParseColorOption(const std::string& text);

}  // namespace htmlpopup
