// What a Popup shows and how, as its window paints it: the text in the markup
// and the effective font, colours, gradient, frame and hover underline (the
// ones set, else the application's). The Popup keeps it; its window reads it
// and is told when it changes.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "Popup.h"

namespace htmlpopup {

struct PopupLook {
    QString Text;
    QFont Font;
    QColor TextColor;
    QColor LinkColor;
    QColor Background;
    Shading Gradient;
    int BorderSize = 0;
    bool HoverUnderline = false;
};

}  // namespace htmlpopup
