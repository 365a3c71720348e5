/*
 * Judges a colour by its worst background and, where that falls short, bisects the mix between the
 * colour and white or black. Each probe is mixed to whole channel values first and then measured,
 * so rounding is part of what gets tested. Nothing is kept between calls, and alpha does not enter
 * into the contrast.
 */
#include "ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace htmlpopup {

namespace {

double LinearChannel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double LowestContrast(const QColor& color, const QList<QColor>& backgrounds) {
    // The largest ratio there is, (1 + 0.05) / (0 + 0.05), so that any background can only lower
    // it.
    double lowest = 21.0;
    for (const QColor& background : backgrounds)
        lowest = std::min(lowest, ContrastRatio(color, background));
    return lowest;
}

// `from` moved the fraction `t` of the way to `to`.
QColor Mix(const QColor& from, const QColor& to, double t) {
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * LinearChannel(rgb.redF()) + 0.7152 * LinearChannel(rgb.greenF()) +
           0.0722 * LinearChannel(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& color, const QList<QColor>& backgrounds, double ratio) {
    const QColor start = color.toRgb();
    if (backgrounds.isEmpty() || LowestContrast(start, backgrounds) >= ratio) return start;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor extreme =
        LowestContrast(white, backgrounds) >= LowestContrast(black, backgrounds) ? white : black;
    // Past this point `start` fails and `extreme` passes, which the search below relies on.
    if (LowestContrast(extreme, backgrounds) < ratio) return extreme;
    // The contrast grows as the colour moves towards the extreme: find the least
    // move that is enough, to a 256th of the way.
    int low = 0;
    // `low` stays a step that fails and `high` one that passes; halving 256 takes eight probes.
    int high = 256;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (LowestContrast(Mix(start, extreme, middle / 256.0), backgrounds) >= ratio)
            high = middle;
        else
            low = middle;
    }
    // `high` has passed, whereas `middle` may have failed last.
    return Mix(start, extreme, high / 256.0);
}

}  // namespace htmlpopup
