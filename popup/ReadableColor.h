// Colours that stay readable on a background: the contrast ratio of two colours
// as WCAG 2 defines it (from their relative luminance), and the smallest change
// of a colour, lighter or darker, that reaches a wanted ratio. The popup turns the
// palette's link colour (blue, made for light backgrounds) into one that can be
// read on a dark tool-tip background, and leaves a colour that is readable alone.
#pragma once

#include <QColor>
#include <QList>

namespace htmlpopup {

// WCAG's minimum contrast for text of normal size.
constexpr double kReadableContrast = 4.5;

// The relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const QColor& color);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: from 1 (equal) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `color` when it reaches `ratio` against every colour of `backgrounds`; otherwise
// the colour closest to it, on the way to white or to black (whichever contrasts
// more with the backgrounds), that does. White or black when nothing reaches it.
QColor ReadableOn(const QColor& color, const QList<QColor>& backgrounds,
                  double ratio = kReadableContrast);

}  // namespace htmlpopup
