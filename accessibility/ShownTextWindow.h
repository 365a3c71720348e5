// What the accessible tree of a window that shows a laid-out text asks the
// window: the widget it is drawn in (whose coordinates the layout's are), the
// text as the window shows it now, the link the keyboard's focus frame is on,
// and how a link is activated. The Qt popup's window and the classic popup
// window each answer it in their own way.
#pragma once

#include <functional>

class QWidget;

namespace htmlpopup {

class LaidOutText;

class ShownTextWindow {
public:
    virtual ~ShownTextWindow() = default;

    virtual QWidget& Widget() const = 0;
    // Runs `read` on the text as it is shown now. A text that cannot be laid out
    // (a picture that cannot be decoded) is reported as the window's painting
    // reports it, and `read` ends there.
    virtual void ReadShown(const std::function<void(LaidOutText&)>& read) const = 0;
    // The link the keyboard's focus frame is on, from 0 (-1: none).
    virtual int FramedLink() const = 0;
    // Activates link `index` as a click on it does (an index without a link does
    // nothing). The window may be gone afterwards.
    virtual void PressLink(int index) = 0;
};

}  // namespace htmlpopup
