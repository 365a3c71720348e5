// The rendering entry: lays out, draws and hit-tests a text written in the popup's
// HTML subset. Every caller (painting, mouse tracking, clicks, the render tool)
// goes through RenderMarkup.
#pragma once

#include <cstdint>
#include <string>

#include "Canvas.h"
#include "LayoutTrace.h"
#include "LineBreakSource.h"
#include "MarkupSources.h"
#include "Types.h"

namespace htmlpopup {

struct RenderMarkupParams {
    TRect Rect;                               // lines start at its top, wrap at its right
    const MarkupImageList* Images = nullptr;  // images by index; none: skipped
    int X = 0;                                // the point to hit-test
    int Y = 0;
    int FocusAnchor = -1;  // counted from 0; -1 none
    int HoverAnchor = -1;  // counted from 1; -1 none
    int ShadowOffset = 1;
    bool HitTestOnly = false;
    bool MeasureOnly = false;
    bool ScaleImages = false;
    bool IgnoreTextColors = false;
    bool BlinkOn = true;
    bool Hover = false;
    bool WordWrap = true;
    double ImageScale = 1.0;
    TColor AnchorColor = clBlue;
    TColor HoverBackColor = clNone;
    TColor HoverFontColor = clNone;
    TColor ShadowColor = clGray;
    MarkupPictureCache* PictureCache = nullptr;
    const MarkupPictureContainer* PictureContainer = nullptr;
    const FileIconSource* FileIcons = nullptr;  // "SSYS:"/"LSYS:" icons; none: no icons
    // The encoding of the text and of every text given back (run texts,
    // PlainText, anchor targets). In UTF-8 numeric references work too.
    TextEncoding Encoding = TextEncoding::Windows1252;
    // In UTF-8 with words wrapping, lines also break where these rules allow
    // it (writing without spaces); none: at spaces only.
    const LineBreakSource* LineBreaks = nullptr;
};

struct RenderMarkupOutputs {
    std::string AnchorAtPoint;  // written only when an anchor is found
    std::string PlainText;
    std::string FocusAnchorTarget;
    int MaxLineWidth = 0;
    int TotalHeight = 0;
    int AnchorCount = 0;
    int AnchorIndexAtPoint = -1;
    TRect AnchorRectAtPoint;  // written only when an anchor is found
};

// Returns true when a positioned pass found (X, Y) on an anchor. `outputs` is read
// for AnchorAtPoint and AnchorRectAtPoint, which are left as passed unless an
// anchor is found; the other outputs are reset on entry.
bool RenderMarkup(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
                  RenderMarkupOutputs& outputs);
// The same, telling `trace` what the layout does on the way.
bool RenderMarkup(Canvas& canvas, const std::string& text, const RenderMarkupParams& params,
                  RenderMarkupOutputs& outputs, LayoutTrace& trace);

// How many texts RenderMarkup has laid out in this process (any thread): the
// figure that tests and benchmarks count layouts by.
std::uint64_t RenderMarkupCalls();

}  // namespace htmlpopup
