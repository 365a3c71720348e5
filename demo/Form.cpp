/*
 * Implements a designed top-level window that is both a Qt widget and the owner of its components.
 * ReadDesign fills it from a resource, with ReadProperty applying the form's own values and
 * AssignField linking components to the form's fields; Loaded then sets up the tab chain, and
 * DoCreate raises OnCreate. Event names in the design are resolved through the two maps of
 * published methods, which must therefore be filled before the design is read. Stored width and
 * height include the window frame, whereas Qt sizes the area inside it, so the form remembers the
 * frame margins and corrects its size when they change.
 */
#include "Form.h"

#include <QCloseEvent>
#include <QPalette>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ColorIdents.h"
#include "Control.h"
#include "FontResolver.h"
#include "FormReader.h"
#include "StoredFont.h"
#include "SystemColors.h"
#include "Windows1252Strings.h"

namespace htmlpopup {

namespace {

const std::string kFontPrefix = "Font.";
constexpr std::int64_t kMaxCoordinate = 100000;

// Callers pass a negative lowest for positions, which may lie left of or above the screen's
// origin, and 0 for sizes.
int CoordinateFrom(const StoredValue& value, const std::string& name, std::int64_t lowest) {
    if (value.ValueKind != StoredValue::Kind::Integer || value.Integer < lowest ||
        value.Integer > kMaxCoordinate)
        throw Exception("Invalid property value for " + name);
    return static_cast<int>(value.Integer);
}

// The controls whose widget sits directly in `parent`, in tab order (ties in the
// order they were created).
std::vector<TControl*> ChildControls(const TComponent& owner, const QWidget* parent) {
    // The owner holds its components in one flat list whatever their nesting, so the parent widget
    // is what tells the levels apart. Components that are not controls fail the cast and are
    // skipped.
    std::vector<TControl*> children;
    for (TComponent* component : owner.Components())
        if (auto* control = dynamic_cast<TControl*>(component))
            if (control->Widget().parentWidget() == parent) children.push_back(control);
    // The sort must be stable to keep creation order among equal values, such as several controls
    // left at TabOrder 0.
    std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder < b->TabOrder;
    });
    return children;
}

// Every control inside `parent`, each followed by the controls it holds.
void AppendInTabOrder(const TComponent& owner, const QWidget* parent,
                      std::vector<QWidget*>& order) {
    // With a group box at 0 holding buttons A and B, and a button C at 1, the order is box, A, B,
    // C. TabOrder therefore counts within one parent and is not compared across parents.
    for (TControl* control : ChildControls(owner, parent)) {
        order.push_back(&control->Widget());
        AppendInTabOrder(owner, &control->Widget(), order);
    }
}

}  // namespace

// The owner is a component owner only; the widget has no parent, which makes it a window of its
// own.
TForm::TForm(TComponent* owner) : QWidget(nullptr), TComponent(owner) {
    SetColor(color_);
    ApplyFont();
}

TForm::~TForm() {
    // The fields may belong to a derived form that is gone already.
    fields_.clear();
    // Components go while the form's widget part still exists. Left until later, child widgets
    // would be deleted by the QWidget destructor, behind the component side's back.
    DestroyComponents();
}

void TForm::ReadDesign(const TComponentClasses& classes) {
    // The class name TForm1 gives the resource path ":/forms/TForm1.dfm".
    ReadFormResource(
        *this, QStringLiteral(":/forms/%1.dfm").arg(QString::fromStdString(ClassName())), classes);
}

void TForm::DoCreate() {
    // The handler is copied so that it may rebind OnCreate without destroying the function it is
    // running in.
    if (const TNotifyEvent handler = OnCreate) handler(this);
}

std::string TForm::Caption() const {
    return UnicodeToWindows1252(windowTitle());
}

void TForm::SetCaption(const std::string& caption) {
    setWindowTitle(Windows1252ToUnicode(caption));
}

void TForm::SetColor(TColor color) {
    color_ = color;
    // Starting from the current palette keeps the text colours that ApplyFont has set; ApplyFont
    // in turn keeps the window colour.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ToQColor(color_));
    setPalette(colors);
    setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    ApplyFont();
}

// Must run after each change to font_, because the widget's font and text colours are derived from
// it. The font is resolved for the widget's vertical dots per inch.
void TForm::ApplyFont() {
    setFont(FontResolver::Resolve(font_, logicalDpiY())->Font());
    QPalette colors = palette();
    const QColor text = ToQColor(font_.Color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        colors.setColor(role, text);
    setPalette(colors);
}

// A component without a matching field is fine and gives true; false comes only from a field that
// refuses the component. The component's Name must be set before this call.
bool TForm::AssignField(TComponent* component) {
    const auto field = fields_.find(component->Name);
    return field == fields_.end() || field->second.Assign(component);
}

// An unknown name gives an empty event, which the event binders test for to report a failed
// binding.
TNotifyEvent TForm::NotifyMethod(const std::string& name) const {
    const auto method = notifyMethods_.find(name);
    return method == notifyMethods_.end() ? TNotifyEvent() : method->second;
}

TAnchorClickEvent TForm::AnchorClickMethod(const std::string& name) const {
    const auto method = anchorClickMethods_.find(name);
    return method == anchorClickMethods_.end() ? TAnchorClickEvent() : method->second;
}

void TForm::PublishNotifyMethod(const std::string& name, TNotifyEvent method) {
    notifyMethods_[name] = std::move(method);
}

void TForm::PublishAnchorClickMethod(const std::string& name, TAnchorClickEvent method) {
    anchorClickMethods_[name] = std::move(method);
}

// Needs all controls created, placed in their parents and given their TabOrder, since the chain is
// built once from that state.
void TForm::Loaded() {
    std::vector<QWidget*> order;
    AppendInTabOrder(*this, this, order);
    // Widgets that Tab cannot reach are dropped after the walk, not during it, so that controls
    // inside such a group box still count.
    order.erase(std::remove_if(order.begin(), order.end(),
                               [](const QWidget* w) { return !(w->focusPolicy() & Qt::TabFocus); }),
                order.end());
    // Each call puts the second widget right after the first, so the pairs must be linked front to
    // back: A-B, then B-C. Starting at 1 skips lists of none or one.
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    if (!order.empty()) order.front()->setFocus();
}

void TForm::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    TComponent::WriteProperties(out, prefix);
    out.push_back({prefix + "Left", StoredValue::MakeInteger(x())});
    out.push_back({prefix + "Top", StoredValue::MakeInteger(y())});
    // For a window, Qt's x() and y() already include the frame but width() does not, hence
    // frameGeometry() for the size.
    out.push_back({prefix + "Width", StoredValue::MakeInteger(frameGeometry().width())});
    out.push_back({prefix + "Height", StoredValue::MakeInteger(frameGeometry().height())});
    out.push_back({prefix + "Caption", StoredValue::MakeString(Caption())});
    out.push_back({prefix + "Color", ColorToStoredValue(color_)});
    WriteFontProperties(font_, out, prefix + kFontPrefix);
}

bool TForm::ReadProperty(const std::string& name, const StoredValue& value) {
    if (name == "Left") {
        move(CoordinateFrom(value, name, -kMaxCoordinate), y());
    } else if (name == "Top") {
        move(x(), CoordinateFrom(value, name, -kMaxCoordinate));
    } else if (name == "Width") {
        // The stored width is the outer one. With margins of 4 on both sides, a Width of 400 gives
        // 392 inside; a Width of 5 would give -3 and is raised to 0.
        const int frame = frameMargins_.left() + frameMargins_.right();
        resize(std::max(CoordinateFrom(value, name, 0) - frame, 0), height());
    } else if (name == "Height") {
        const int frame = frameMargins_.top() + frameMargins_.bottom();
        resize(width(), std::max(CoordinateFrom(value, name, 0) - frame, 0));
    } else if (name == "Caption") {
        if (value.ValueKind != StoredValue::Kind::String)
            throw Exception("Invalid property value for Caption");
        SetCaption(value.Text);
    } else if (name == "Color") {
        SetColor(ColorFromStoredValue(value, name));
    } else if (name.rfind(kFontPrefix, 0) == 0) {
        // "Font.Size" is passed on as "Size"; a name the font does not know gives false, without
        // reapplying the font.
        if (!ReadFontProperty(font_, name.substr(kFontPrefix.size()), value)) return false;
        ApplyFont();
    } else {
        return TComponent::ReadProperty(name, value);
    }
    return true;
}

void TForm::Notification(TComponent* component, TOperation operation) {
    // Fields are told to let go of a component being removed, so that none is left pointing at a
    // destroyed object.
    if (operation == opRemove && component)
        for (auto& field : fields_) field.second.Forget(component);
    TComponent::Notification(component, operation);
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager frames the window after it is shown; the window's move
    // into the frame, or its resize, comes once the frame is known.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) KeepOuterSize();
    return handled;
}

// Keeps the outer size when the frame becomes known. If margins were zero, a Width of 400 made the
// inside 400; once 4 on each side is reported, the inside shrinks to 392 and the whole window
// measures 400 again.
void TForm::KeepOuterSize() {
    // Until the native window exists there are no margins to ask for.
    if (!isWindow() || !windowHandle()) return;
    const QMargins margins = windowHandle()->frameMargins();
    if (margins == frameMargins_) return;
    const QSize outer = size().grownBy(frameMargins_);
    // Stored before resizing, because the resize raises another Resize event that leads back here;
    // the comparison above then finds equal margins and stops.
    frameMargins_ = margins;
    resize(outer.shrunkBy(margins));
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A close that was refused leaves the window open, so AfterClose must not run; for the main
    // form it ends the program.
    if (event->isAccepted() && AfterClose) AfterClose();
}

}  // namespace htmlpopup
