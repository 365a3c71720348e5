/*
 * Presents the window as an accessible object with its links as children, reading text, links and
 * frame from ShownTextWindow on each query. Reads also update toldText_ and toldLinks_, the
 * baseline against which ReportTextChange works out what to announce. Link interfaces are
 * registered with Qt's accessibility cache and kept by id, so each one is looked up again before
 * use and removed in the destructor. The free functions at the end are the entry points for a
 * window that has changed its text or moved its frame.
 */
#include "TextWindowAccessible.h"

#include <QEvent>
#include <QWidget>

#include "LaidOutText.h"
#include "LinkAccessible.h"
#include "ShownTextPart.h"
#include "Utf8Strings.h"

namespace htmlpopup {

// Qt reports the window focused when it gets the focus, after the link the frame
// went to while it had none (focusLinks on a window not yet active): the link is
// reported again once Qt has done so.
class TextWindowAccessible::FocusFollower : public QObject {
public:
    explicit FocusFollower(TextWindowAccessible& tree) : tree_(tree) {
        tree.widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The call is queued so that it runs after the current event has been handled. Using this
        // object as its context drops the call if the follower is destroyed first.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(
                this, [this] { tree_.ReportFramedLink(); }, Qt::QueuedConnection);
        // The event is observed but not consumed, so the widget still handles its focus normally.
        return false;
    }

private:
    TextWindowAccessible& tree_;
};

// The base class is initialised before the members, so it takes the widget from `window` before
// the pointer is moved away. The follower comes last because it needs the widget stored by the
// base.
TextWindowAccessible::TextWindowAccessible(std::unique_ptr<ShownTextWindow> window,
                                           QAccessible::Role role)
    : QAccessibleWidget(&window->Widget(), role),
      window_(std::move(window)),
      follower_(std::make_unique<FocusFollower>(*this)) {}

TextWindowAccessible::~TextWindowAccessible() {
    // Qt's cache may have deleted them already, when it goes at the end.
    for (QAccessible::Id id : links_)
        if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
}

void TextWindowAccessible::ReadPart(const std::function<void(const ShownTextPart&)>& read) const {
    window_->ReadShown([&](LaidOutText& laidOut) {
        const ShownTextPart part = ShownTextPart::Whole(laidOut);
        // Every read of the whole text moves the baseline, so a later change is reported against
        // what was last handed out.
        toldText_ = part.Text();
        read(part);
    });
}

QWidget* TextWindowAccessible::TextWidget() const {
    return widget();
}

QString TextWindowAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    // The line breaks around the text (of a line that shows only an image, of
    // empty lines at the end) are not read out as part of its name.
    QString name;
    ReadPart([&](const ShownTextPart& part) { name = part.Text().trimmed(); });
    return name;
}

QAccessible::State TextWindowAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The link with the frame has the focus, not the window around it.
    if (window_->FramedLink() >= 0) state.focused = false;
    return state;
}

int TextWindowAccessible::childCount() const {
    int count = 0;
    window_->ReadShown([&](LaidOutText& laidOut) { count = laidOut.AnchorCount(); });
    toldLinks_ = count;
    return count;
}

QAccessibleInterface* TextWindowAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Fills the list up to the number asked for, so that position and link number agree: asking an
    // empty list for 2 makes 0, 1 and 2. The list does not shrink with the text; surplus entries
    // turn invalid and serve again if links return.
    while (static_cast<int>(links_.size()) <= index) {
        auto* self = const_cast<TextWindowAccessible*>(this);
        auto* link = new LinkAccessible(*self, static_cast<int>(links_.size()));
        links_.push_back(QAccessible::registerAccessibleInterface(link));
    }
    return QAccessible::accessibleInterface(links_[static_cast<size_t>(index)]);
}

int TextWindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Compares with interfaces already made and creates none; one whose link has gone from the
    // text gives -1.
    for (size_t i = 0; i < links_.size(); ++i)
        if (QAccessible::accessibleInterface(links_[i]) == child)
            return child->isValid() ? static_cast<int>(i) : -1;
    return -1;
}

QAccessibleInterface* TextWindowAccessible::childAt(int x, int y) const {
    // Qt passes screen coordinates, while the layout is measured in the widget's.
    const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
    int found = -1;
    window_->ReadShown(
        [&](LaidOutText& laidOut) { found = laidOut.AnchorAt(point.x(), point.y()); });
    return found >= 0 ? child(found) : nullptr;
}

QAccessibleInterface* TextWindowAccessible::focusChild() const {
    const int framed = window_->FramedLink();
    return framed >= 0 ? child(framed) : nullptr;
}

void* TextWindowAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

TextWindowAccessible::Link TextWindowAccessible::LinkAt(int index) const {
    Link link;
    window_->ReadShown([&](LaidOutText& laidOut) {
        const std::vector<LaidOutText::Anchor>& anchors = laidOut.Anchors();
        if (index < 0 || index >= static_cast<int>(anchors.size())) return;
        const LaidOutText::Anchor& anchor = anchors[static_cast<size_t>(index)];
        const TextEncoding encoding = laidOut.Params().Encoding;
        link.target = DecodeText(anchor.Target, encoding);
        link.name = DecodeText(anchor.Text, encoding).simplified();
        // A link that shows only an image or blanks would otherwise have no name to read out.
        if (link.name.isEmpty()) link.name = link.target;
        // Unites text frames and images into one rectangle, so a link wrapped over two lines also
        // covers the space between its pieces.
        for (const std::vector<TRect>* pieces : {&anchor.Frames, &anchor.Images})
            for (const TRect& piece : *pieces)
                link.area |= QRect(piece.Left, piece.Top, piece.Width(), piece.Height());
    });
    return link;
}

void TextWindowAccessible::ReportFramedLink() {
    const int framed = window_->FramedLink();
    if (!QAccessible::isActive() || framed < 0) return;
    // The framed number may have no link in the current text, in which case nothing is reported.
    if (QAccessibleInterface* link = child(framed)) {
        QAccessibleEvent focused(link, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

void TextWindowAccessible::ReportTextChange() {
    // Both old values must be copied before the reads below, since ReadPart overwrites toldText_
    // and childCount overwrites toldLinks_.
    const QString before = toldText_;
    const int linksBefore = toldLinks_;
    QString now;
    ReadPart([&](const ShownTextPart& part) { now = part.Text(); });
    const int links = childCount();
    if (now == before) return;
    QAccessibleEvent named(widget(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // The whole text is reported as replaced from position 0; no smaller difference is worked out.
    QAccessibleTextUpdateEvent updated(widget(), 0, before, now);
    QAccessible::updateAccessibility(&updated);
    // With two links before and three now, 0 and 1 are reported as renamed and 2 as created.
    for (int i = 0; i < links; ++i) {
        QAccessibleEvent event(
            child(i), i < linksBefore ? QAccessible::NameChanged : QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&event);
    }
    // The frame stays at its number, which may be another link now.
    ReportFramedLink();
}

TextWindowAccessible* TextWindowAccessibleOf(QWidget& window) {
    // The cast gives null when the widget's interface is of another class, which the callers below
    // check.
    return dynamic_cast<TextWindowAccessible*>(QAccessible::queryAccessibleInterface(&window));
}

void ReportShownTextChange(QWidget& window) {
    // Asking for the interface can create it, so this is skipped while no assistive technology is
    // listening.
    if (!QAccessible::isActive()) return;
    if (TextWindowAccessible* tree = TextWindowAccessibleOf(window)) tree->ReportTextChange();
}

void ReportFramedLinkFocus(QWidget& window) {
    if (!QAccessible::isActive()) return;
    if (TextWindowAccessible* tree = TextWindowAccessibleOf(window)) tree->ReportFramedLink();
}

}  // namespace htmlpopup
