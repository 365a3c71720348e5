// The state of one RenderMarkup call. Every routine of the layout (the line core,
// the tag families, images and backgrounds) works on this one record: the call's
// parameters and outputs, the fonts and brush it started from, the tag state that
// carries from line to line, and the working values of the pass being run.
//
// Field names follow the markup engine's own vocabulary (SavedFontBack,
// InsideAnchor, LineWidth...), so each tag handler reads like its description.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "LayoutTrace.h"
#include "RenderMarkup.h"
#include "Types.h"

namespace htmlpopup {

struct RenderContext {
    RenderContext(Canvas& target, const RenderMarkupParams& params, RenderMarkupOutputs& outputs)
        : Target(target), Params(params), Outputs(outputs) {}

    // --- The call ---------------------------------------------------------------
    Canvas& Target;                    // measured and drawn on
    const RenderMarkupParams& Params;  // as the caller gave them
    RenderMarkupOutputs& Outputs;      // written while the lines are laid out
    bool Result = false;               // a positioned pass found the point on an anchor
    LayoutTrace* Trace = nullptr;      // told of every anchor test; none: nobody listens

    TFont BaseFont;                   // the canvas font on entry; closing tags go back to it
    TColor EntryBrushColor = clNone;  // the canvas brush colour on entry
    bool EntryBrushClear = false;     // whether that brush was clear
    TextEncoding EntryEncoding = TextEncoding::Windows1252;  // the canvas's, on entry
    unsigned TextFlags = 0;  // run drawing and measuring flags (TextFlag)
    TFont MeasuringFont;     // running font of the measuring passes
    TFont PositionedFont;    // running font of the positioned passes

    // --- Tag state, carried from line to line ------------------------------------
    bool Subscript = false;  // cleared at the start of every line
    bool Superscript = false;
    bool Shadow = false;
    bool Hidden = false;
    bool ErrorMark = false;            // drawing passes only
    bool ParagraphBackground = false;  // drawing passes only
    int ListDepth = 0;
    TColor SavedFontBack = clNone;       // brush before FONT BGCOLOR or a page colour
    TColor SavedParagraphBack = clNone;  // brush before P BGCOLOR
    TColor SavedHighlightText = clNone;  // font colour before the highlight
    TColor SavedHighlightBack = clNone;  // brush before the highlight
    bool TurnedFontInUse = false;        // a turned font replaces the device font

    // Anchors.
    bool InsideAnchor = false;
    std::string AnchorTarget;
    bool PointInAnchor = false;  // a measured run of the current anchor holds the point
    TRect AnchorExtent;          // where the current anchor lies on its closing line
    TRect FocusRect;             // frame of the focus anchor being drawn
    // The frames of the anchors told to the trace, by number; each goes through
    // every step its anchor's focus frame would.
    std::vector<TRect> TracedFrames;
    TRect& TracedFrame(int anchor) {
        if (static_cast<size_t>(anchor) >= TracedFrames.size())
            TracedFrames.resize(static_cast<size_t>(anchor) + 1);
        return TracedFrames[static_cast<size_t>(anchor)];
    }
    TColor SavedAnchorBack = clNone;  // brush before the hover background

    // Images.
    int ImageCounter = 0;   // images met so far; the current one has this number
    int ImageAtPoint = -1;  // number of the image the point was found on

    // --- Per-line values, exchanged between the entry and the core ------------------
    int LineWidth = 0;
    int LineHeight = 0;
    int SubscriptExtra = 0;
    int SuperscriptExtra = 0;
    int TextOffset = 0;
    int Alignment = 0;   // 0 left, 1 right, 2 centre; kept until the next P
    int LineOffset = 0;  // added to the line's left edge; kept until the next P
    bool OnAnchorText = false;
    bool OnAnchorImage = false;
    std::string LineText;  // the markup taken in the pass, in source form

    // --- Working values of one pass --------------------------------------------------
    bool MeasuringOnly = true;  // false: the pass draws
    TRect LineRect;             // the line's rectangle
    TRect RunRect;              // the next run's rectangle; Left is the draw position
    int TextBottom = 0;         // LineRect.Bottom - SubscriptExtra
    bool LineEnded = false;
    bool BrokenByMarkup = false;  // a tag ended the line (a break, rule, paragraph end, list item)
    bool Overflow = false;        // what follows belongs on the next line
    bool ListItemSeen = false;
    int TrailingSpaceWidth = 0;
    std::string LineTextSoFar;  // the run texts of this pass, in order
    bool GroupFailed = false;   // a group of chunks did not fit: the line ends in one

    bool Drawing() const { return !MeasuringOnly; }
    // The anchor the text is in now, counted from 0; -1 outside every anchor.
    int CurrentAnchor() const { return InsideAnchor ? Outputs.AnchorCount - 1 : -1; }
    bool Utf8() const { return Params.Encoding == TextEncoding::Utf8; }
    // The line breaks beyond spaces that the pass cuts chunks at; null: none.
    const LineBreakSource* LineBreaks() const {
        return Utf8() && Params.WordWrap ? Params.LineBreaks : nullptr;
    }
};

}  // namespace htmlpopup
