// Shared helpers of the renderer tests: one rendering on the fixed-metrics canvas
// and filters over what it recorded. With the default 8-point font a character is
// 6 pixels wide and a text 13 pixels high; lines start at Rect.Left + 1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "FixedMetricsCanvas.h"
#include "RenderMarkup.h"

namespace htmlpopup {

// Readable rectangles in failure messages.
inline void PrintTo(const TRect& rect, std::ostream* out) {
    *out << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom
         << ")";
}

}  // namespace htmlpopup

namespace htmlpopup::testing {

using Record = FixedMetricsCanvas::Record;
using Op = FixedMetricsCanvas::Op;

struct Rendering {
    FixedMetricsCanvas Canvas;
    RenderMarkupParams Params;
    RenderMarkupOutputs Outputs;
    bool Result = false;

    explicit Rendering(TRect rect = TRect{0, 0, 200, 100}) { Params.Rect = rect; }

    Rendering& Render(const std::string& text) {
        Result = RenderMarkup(Canvas, text, Params, Outputs);
        return *this;
    }

    std::vector<Record> Of(Op kind) const {
        std::vector<Record> found;
        for (const Record& record : Canvas.Records)
            if (record.Kind == kind) found.push_back(record);
        return found;
    }
    std::vector<Record> Runs() const { return Of(Op::DrawRun); }
    std::vector<std::string> RunTexts() const {
        std::vector<std::string> texts;
        for (const Record& record : Runs()) texts.push_back(record.Text);
        return texts;
    }
    // The run drawn with this text (the first one), or a failed expectation.
    Record Run(const std::string& text) const {
        for (const Record& record : Runs())
            if (record.Text == text) return record;
        ADD_FAILURE() << "no run \"" << text << "\" was drawn";
        return Record{};
    }
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

// The rectangles a tiled bitmap record stands for, row by row.
inline std::vector<TRect> TilesOf(const Record& tiled) {
    std::vector<TRect> tiles;
    const TRect& corners = tiled.Rect;
    for (long long y = corners.Top; y < corners.Bottom; y += tiled.TileStep.Height)
        for (long long x = corners.Left; x < corners.Right; x += tiled.TileStep.Width)
            tiles.push_back(Rect(static_cast<int>(x), static_cast<int>(y),
                                 static_cast<int>(x) + tiled.TileSize.Width,
                                 static_cast<int>(y) + tiled.TileSize.Height));
    return tiles;
}

}  // namespace htmlpopup::testing
