// A text in the markup laid out and kept, for every question asked of it: its
// size, its painting, hit tests, its anchors (the target, the text each shows,
// its frame on each line), the order the keyboard goes through them, the text as
// shown and where each of its characters is drawn. It is made from the text, the
// parameters of its layout (the rectangle, whose width wraps the lines; the
// encoding; the options; the image sources) and the font it starts in, and lays
// the text out only when a question needs it, by the pass that question needs:
// - the drawing with no anchor hovered or focused, watched as it is drawn
//   (LayoutTrace): it gives that painting, the size, the anchors, the text as
//   shown and the anchor drawn at a point, all from one layout;
// - a drawing for each other hovered and focused anchor a painting asks for
//   (the last few are kept);
// - the hit-test layout, kept as its anchor tests (AnchorHitMap), for the hit
//   test of the markup with its own rules.
// Each answer is exactly what RenderMarkup gives with the same text and
// parameters.
//
// What it read is watched (WatchedSources): when a picture it asked for, the
// answer to a name or location, or the image list changes, everything kept is
// forgotten before the next question, which lays the text out anew.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnchorHitMap.h"
#include "Canvas.h"
#include "RecordedDrawing.h"
#include "RecordedRendering.h"
#include "RenderMarkup.h"
#include "ShownCharacters.h"
#include "WatchedSources.h"

namespace htmlpopup {

class LaidOutText {
public:
    // Lends `use` a canvas to lay out on: one with the fonts and pixels per inch
    // the text is painted with (a scratch image's).
    using MeasuringCanvas = std::function<void(const std::function<void(Canvas&)>& use)>;

    // An anchor as drawn.
    struct Anchor {
        std::string Target;
        // The runs it shows, a line's runs joined and the lines by a space.
        std::string Text;
        // Its focus frame on each line it is drawn on, in text order.
        std::vector<TRect> Frames;
        // The images drawn inside it.
        std::vector<TRect> Images;
    };

    // `params` gives the rectangle (lines start at its top and wrap at its
    // right), the options and the sources, which must outlive this object;
    // its point, hovered and focused anchor and pass settings are not read.
    // `shownArea` is what a painting can show (the window's client area).
    LaidOutText(std::string text, const RenderMarkupParams& params, const TFont& font,
                const TRect& shownArea, MeasuringCanvas measuring);
    LaidOutText(const LaidOutText&) = delete;
    LaidOutText& operator=(const LaidOutText&) = delete;

    const std::string& Text() const { return text_; }
    const RenderMarkupParams& Params() const { return params_; }
    const TFont& Font() const { return font_; }

    // The widest line and the height of the lines laid out (up to the first line
    // that starts below the rectangle).
    TSize Size();
    // The widest room a line took as it was measured, a space at its end
    // included: a rectangle whose lines are wider than this by one pixel (where
    // they start) lays the text out in the same lines.
    int WidestRoom();
    int AnchorCount();

    // Draws what RenderMarkup draws on `canvas` (which starts as a canvas of the
    // window does) with `hoverAnchor` hovered (counted from 1, -1 none) and
    // `focusAnchor` framed (from 0, -1 none); with `area`, only what can change
    // its pixels.
    void Paint(Canvas& canvas, int hoverAnchor, int focusAnchor, const TRect* area = nullptr);
    // The markup's own hit test at (x, y), as RenderMarkup with HitTestOnly gives
    // it: true when the point is on an anchor, `outputs` as that call leaves them.
    bool HitTest(int x, int y, RenderMarkupOutputs& outputs);

    // The anchors, counted from 0 (those the layout met: AnchorCount of them).
    const std::vector<Anchor>& Anchors();
    // The anchor drawn at (x, y): the one with a frame or image there; -1 none.
    int AnchorAt(int x, int y);
    // The anchor the keyboard goes to from `current` (-1: from before the first
    // or after the last), forward or back, over those that are drawn; -1 none.
    int NextAnchor(int current, bool forward);
    // Each character shown once, in text order: the markup's line breaks as
    // "\n", wrapped lines joined by one space; in the text's encoding.
    const std::string& ShownText();

    // Where the characters of ShownText() are drawn (ShownCharacters.h): its runs
    // as drawn, where its drawn lines start, the box of the character that starts
    // at byte `offset` and the character drawn at (x, y) (std::string::npos:
    // none). A run's characters are measured on the measuring canvas when a box
    // or point first asks for them; no question here lays the text out again.
    const std::vector<ShownCharacters::Run>& ShownRuns();
    std::vector<size_t> ShownLineStarts();
    TRect CharacterBox(size_t offset);
    size_t CharacterAt(int x, int y);

private:
    struct Painting {
        int HoverKey = -1;  // the hovered anchor when the drawing singles one out
        int FocusAnchor = -1;
        int PixelsPerInchX = 0;
        int PixelsPerInchY = 0;
        DrawingState Start;
        RecordedRendering Layout;
    };
    struct Piece {
        TRect Rect;
        int Anchor = -1;
    };
    struct Drawn {
        TSize Size;
        int WidestRoom = 0;
        int AnchorCount = 0;
        std::vector<Anchor> Anchors;
        std::string ShownText;
        ShownCharacters Characters{TextEncoding::Windows1252};
        std::vector<Piece> Pieces;      // frames and images, by their tops
        std::vector<int> BottomsSoFar;  // the lowest bottom of the pieces up to each
    };
    class Watcher;

    // Hovering over anchor after anchor keeps a few paintings, not one per anchor.
    static constexpr size_t kMaxPaintings = 8;

    // Forgets everything when what the layout read has changed.
    void Refresh();
    // The watched drawing, made on `canvas` or, without one, the measuring canvas.
    const Drawn& MadeDrawn(Canvas* canvas = nullptr);
    Painting& Record(Canvas& canvas, int hoverKey, int focusAnchor, LayoutTrace* trace);
    RenderMarkupParams PaintParams(int hoverAnchor, int focusAnchor) const;
    RenderMarkupParams HitParams(int x, int y) const;
    const Painting* FindPainting(const Canvas& canvas, int hoverKey, int focusAnchor) const;

    std::string text_;
    RenderMarkupParams params_;
    TFont font_;
    TRect shownArea_;
    MeasuringCanvas measuring_;
    std::unique_ptr<WatchedSources> sources_;
    RenderMarkupParams watched_;  // params_ reading through the watched sources

    std::optional<Drawn> drawn_;
    std::vector<Painting> paintings_;
    std::optional<AnchorHitMap> hits_;
};

}  // namespace htmlpopup
