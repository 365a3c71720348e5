#include "ToolTip.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include "Popup.h"

namespace htmlpopup {

namespace {

// Where a tool tip goes from the mouse, as Qt's own.
const QPoint kOffsetFromMouse(2, 16);
// How long the mouse may be off both the widget and the tool tip, on its way
// from one to the other, before the tool tip hides.
constexpr int kLeaveGraceMilliseconds = 300;
// A tool tip's time on screen when the widget sets none: as Qt's, ten seconds
// and more for longer texts.
constexpr int kShortestDuration = 10000;
constexpr int kDurationPerCharacter = 40;

// The one tool tip shown.
QPointer<ToolTip>& ShownToolTip() {
    static QPointer<ToolTip> shown;
    return shown;
}

}  // namespace

class HTMLPOPUP_HIDDEN ToolTip::Private {
public:
    Private(ToolTip* tip, QWidget* widget) : q(tip), widget(widget), popup(new Popup(tip)) {}

    // Shows the tool tip: at `globalPos`, or near the widget without one.
    void Show(const QPoint* globalPos);
    void Hide() { popup->hide(); }
    // The mouse left the widget or the tool tip: it hides unless it is back
    // on either soon.
    void LeaveSoon() { leaving.start(kLeaveGraceMilliseconds); }

    ToolTip* q;
    QWidget* widget;
    Popup* popup;
    QTimer leaving;
    bool overWidget = false;
    bool overPopup = false;
    bool shownByFocus = false;
};

void ToolTip::Private::Show(const QPoint* globalPos) {
    if (popup->text().isEmpty()) return;
    QPointer<ToolTip>& shown = ShownToolTip();
    if (shown && shown != q) shown->hide();
    shown = q;
    QToolTip::hideText();
    leaving.stop();
    const int duration = widget->toolTipDuration();
    const int length = static_cast<int>(popup->text().size());
    popup->setTimeout(duration > 0 ? duration : kShortestDuration + kDurationPerCharacter * length);
    shownByFocus = globalPos == nullptr;
    if (globalPos != nullptr) {
        popup->showAt(*globalPos + kOffsetFromMouse);
    } else {
        popup->showNear(widget);
    }
}

ToolTip::ToolTip(QWidget* widget) : QObject(widget), d(std::make_unique<Private>(this, widget)) {
    widget->installEventFilter(this);
    d->popup->windowHandle()->installEventFilter(this);
    d->leaving.setSingleShot(true);
    connect(&d->leaving, &QTimer::timeout, this, [this] {
        if (!d->overWidget && !d->overPopup) d->Hide();
    });
    connect(d->popup, &Popup::linkActivated, this, &ToolTip::linkActivated);
    connect(d->popup, &Popup::linkHovered, this, &ToolTip::linkHovered);
    connect(d->popup, &Popup::hidden, this, [this] {
        d->leaving.stop();
        d->overPopup = false;
    });
}

ToolTip::~ToolTip() = default;

QString ToolTip::text() const {
    return d->popup->text();
}

void ToolTip::setText(const QString& text) {
    d->popup->setText(text);
    if (text.isEmpty()) hide();
}

QWidget* ToolTip::widget() const {
    return d->widget;
}

Popup* ToolTip::popup() const {
    return d->popup;
}

void ToolTip::hide() {
    d->Hide();
}

bool ToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->popup->windowHandle()) {
        if (event->type() == QEvent::Enter) {
            d->overPopup = true;
            d->leaving.stop();
        } else if (event->type() == QEvent::Leave) {
            d->overPopup = false;
            if (d->popup->isVisible()) d->LeaveSoon();
        }
        return false;
    }
    if (watched != d->widget) return false;
    switch (event->type()) {
        case QEvent::ToolTip: {
            // Qt asks the widget for its tool tip once the mouse rests on it.
            const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
            d->Show(&at);
            return !d->popup->text().isEmpty();
        }
        case QEvent::Enter:
            d->overWidget = true;
            d->leaving.stop();
            break;
        case QEvent::Leave:
            d->overWidget = false;
            if (d->popup->isVisible() && !d->shownByFocus) d->LeaveSoon();
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) d->Show(nullptr);
            break;
        }
        case QEvent::FocusOut:
            // The keyboard may go on into the tool tip, to its links.
            if (d->shownByFocus && QGuiApplication::focusWindow() != d->popup->windowHandle())
                d->Hide();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && d->popup->isVisible()) {
                d->Hide();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            d->Hide();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace htmlpopup
