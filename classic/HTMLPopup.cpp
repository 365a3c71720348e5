/*
 * Keeps the settings and text of a popup, copies them into a popup window made at the first show,
 * and reads and writes them as stored properties. ShowPopup fills the window while it is hidden
 * and then shows it; RollupPopup calls it with a position below the work area and raises the
 * window step by step, handling events in between. Changing a field does not touch a window
 * already shown. Clicks come back through a relay to WindowAnchorClick. Handlers may destroy popup
 * or window, so code running after them tests a TComponentRef first.
 */
#include "HTMLPopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "ColorIdents.h"
#include "Exception.h"
#include "ImageList.h"
#include "PictureContainer.h"
#include "StoredFont.h"
#include "Windows1252Strings.h"

namespace htmlpopup {
namespace {

// With the default height of 200 a roll-up takes ten steps, so at least half a second of pauses.
constexpr int RollupStep = 20;             // pixels per step
constexpr std::uint32_t RollupPause = 50;  // milliseconds before each step
constexpr int RollupRightMargin = 20;      // between the window and the work area's right edge

// The work area of the primary screen stands for the client area of a full-screen
// window: its right and bottom edges in screen coordinates.
QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the empty rectangle makes both edges 0.
    return screen ? screen->availableGeometry() : QRect();
}
// The edge is exclusive: x 0 and width 1920 give 1920, where QRect::right() would give 1919.
int WorkAreaRight() {
    return WorkArea().x() + WorkArea().width();
}
// The first row below the work area: a y of 30 and a height of 1000 give 1030.
int WorkAreaBottom() {
    return WorkArea().y() + WorkArea().height();
}

// The window the popup window is owned by: the owner's, when it is a widget.
QWidget* OwnerWindow(TComponent* owner) {
    // A cross cast between two unrelated bases of one object; it gives null for a missing owner as
    // well as for an owner that is no widget.
    return dynamic_cast<QWidget*>(owner);
}

// Each line is ended, not separated, by CR LF: the lines "a" and "b" become "a\r\nb\r\n", and no
// lines give an empty text.
std::string JoinLines(const TStrings& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Shared by WriteProperties and ReadProperty, so that both agree on how font properties are named.
const std::string kFontPrefix = "Font.";

// The stored integer can be wider than int, so the range is tested before the cast: 2147483648
// raises instead of turning into a negative number.
int IntegerFrom(const StoredValue& value, const std::string& name) {
    if (value.ValueKind != StoredValue::Kind::Integer || value.Integer < INT32_MIN ||
        value.Integer > INT32_MAX)
        throw Exception("Invalid property value for " + name);
    return static_cast<int>(value.Integer);
}

// Accepts boolean values only; an integer 0 or 1 raises rather than being converted.
bool BooleanFrom(const StoredValue& value, const std::string& name) {
    if (!value.IsBoolean()) throw Exception("Invalid property value for " + name);
    return value.ValueKind == StoredValue::Kind::True;
}

// The two names are compared exactly, case included, so "sdvertical" raises, unlike component
// names, which ReferenceFrom matches without regard to case.
TShadeDirection ShadeDirectionFrom(const StoredValue& value) {
    if (value.ValueKind == StoredValue::Kind::Identifier) {
        if (value.Text == "sdHorizontal") return sdHorizontal;
        if (value.Text == "sdVertical") return sdVertical;
    }
    throw Exception("Invalid property value for ShadeDirection");
}

// A stored string as a line of UTF-8 text.
std::string Utf8LineFrom(const StoredValue& value) {
    switch (value.ValueKind) {
        case StoredValue::Kind::String:
            return Windows1252ToUtf8(value.Text);
        case StoredValue::Kind::WideString:
            return QString::fromStdU16String(value.Wide).toStdString();
        case StoredValue::Kind::Utf8String:
            return value.Text;
        default:
            throw Exception("Invalid property value for Text.Strings");
    }
}

// One element gives one line, and an empty list gives no lines. With utf8 the three string kinds
// are accepted and brought to UTF-8; without it only the plain String kind is, its bytes kept as
// they are. One wrong element raises for the whole list, and the caller's text is not yet changed
// then.
TStrings LinesFrom(const StoredValue& value, bool utf8) {
    if (value.ValueKind != StoredValue::Kind::List)
        throw Exception("Invalid property value for Text.Strings");
    TStrings lines;
    for (const StoredValue& element : value.Elements) {
        if (utf8) {
            lines.push_back(Utf8LineFrom(element));
            continue;
        }
        if (element.ValueKind != StoredValue::Kind::String)
            throw Exception("Invalid property value for Text.Strings");
        lines.push_back(element.Text);
    }
    return lines;
}

// Counterpart of LinesFrom: the bytes of the lines are not converted, only the kind of the
// elements differs.
StoredValue LinesValue(const TStrings& lines, bool utf8) {
    std::vector<StoredValue> elements;
    for (const std::string& line : lines)
        elements.push_back(utf8 ? StoredValue::MakeUtf8String(line)
                                : StoredValue::MakeString(line));
    return StoredValue::MakeList(std::move(elements));
}

// Folds a to z only, independently of the locale: "Label1" equals "LABEL1", while other bytes,
// accented letters included, have to be identical.
bool SameNameAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// A reference as the stored form names it: the component's name, with its owner's
// name before it when the component belongs to another owner than the popup.
void WriteReference(StoredProperties& out, const std::string& name, const TComponent* component,
                    const TComponent* popupOwner) {
    // A component without a name could not be looked up again, so it is left out just like an
    // unset reference.
    if (!component || component->Name.empty()) return;
    std::string path = component->Name;
    const TComponent* owner = component->Owner();
    // A component Icons owned by Data is written as "Data.Icons", but as "Icons" when Data is the
    // popup's owner too.
    if (owner && owner != popupOwner && !owner->Name.empty()) path = owner->Name + "." + path;
    out.push_back({name, StoredValue::MakeIdentifier(path)});
}

// The component of class T named by a stored reference, among the components the
// popup's owner has now; none for Null.
template <class T>
T* ReferenceFrom(const StoredValue& value, const std::string& name, const TComponent* owner) {
    if (value.ValueKind == StoredValue::Kind::Null) return nullptr;
    if (value.ValueKind != StoredValue::Kind::Identifier)
        throw Exception("Invalid property value for " + name);
    if (owner)
        for (TComponent* component : owner->Components())
            if (SameNameAscii(component->Name, value.Text)) {
                // The first component with a matching name decides: if it is of another class, the
                // search ends with an exception instead of going on.
                if (T* typed = dynamic_cast<T*>(component)) return typed;
                throw Exception("Invalid property value for " + name + ": '" + value.Text +
                                "' is a component of another class");
            }
    throw Exception("Invalid property value for " + name + ": no component named '" + value.Text +
                    "'");
}

}  // namespace

// The QObject base gets no parent; the owner is given to TComponent alone. No window exists until
// EnsureWindow is called.
THTMLPopup::THTMLPopup(TComponent* owner) : TComponent(owner) {}

THTMLPopup::~THTMLPopup() = default;

TImageList* THTMLPopup::Images() const {
    return images_.Get();
}

// Null means no image list. A window that exists already gets the new list at the next show,
// through ConfigureWindow.
void THTMLPopup::SetImages(TImageList* images) {
    images_.Reset(images);
}

TPictureContainer* THTMLPopup::PictureContainer() const {
    return pictureContainer_.Get();
}

void THTMLPopup::SetPictureContainer(TPictureContainer* container) {
    pictureContainer_.Reset(container);
}

// The test for a null component matters because an unset reference also gives null and would
// compare equal. The same component is checked against both references, and the base class is told
// in every case.
void THTMLPopup::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component && component == pictureContainer_.Get())
        pictureContainer_.Reset();
    if (operation == opRemove && component && component == images_.Get()) images_.Reset();
    TComponent::Notification(component, operation);
}

THTMLPopupWindow* THTMLPopup::EnsureWindow() {
    // The reference is also empty once the window has been destroyed, for example with its owner,
    // so a later show simply makes a new one.
    if (!window_) {
        // Owned by the popup's owner, so that it outlives the popup; a popup
        // without owner keeps it itself.
        TComponent* windowOwner = Owner() ? Owner() : this;
        window_.Reset(new THTMLPopupWindow(windowOwner));
    }
    return window_.Get();
}

void THTMLPopup::ShowPopup() {
    THTMLPopupWindow& window = *EnsureWindow();
    // Hidden while it is filled, so that a popup already on screen does not show a mixture of old
    // and new settings.
    window.SetVisible(false);
    // The window must be top-level to be placed in screen coordinates. The flags are passed along
    // because setParent without them would drop the window type.
    if (window.parentWidget()) window.setParent(nullptr, window.windowFlags());
    // Looked up at each show, so that an owner moved into another top-level window since the last
    // one is followed.
    window.SetParentWindow(OwnerWindow(Owner()));
    window.SetText(JoinLines(text_));
    window.SetWidth(PopupWidth);
    window.SetHeight(PopupHeight);
    window.SetLeft(PopupLeft);
    window.SetTop(PopupTop);
    ConfigureWindow(window);
    window.SetVisible(true);
}

void THTMLPopup::ConfigureWindow(THTMLPopupWindow& window) {
    window.SetPictureContainer(PictureContainer());
    window.SetHover(Hover);
    window.SetImages(Images());
    window.SetShadeEnable(ShadeEnable);
    window.SetShadeStartColor(ShadeStartColor);
    window.SetShadeEndColor(ShadeEndColor);
    window.SetShadeDirection(ShadeDirection);
    window.SetShadeSteps(ShadeSteps);
    window.SetFont(font_);
    window.SetBorderSize(BorderSize);
    window.SetColor(Color);
    window.SetUtf8Text(Utf8Text);
    // The window outlives the popup: the relay looks whether the popup is still
    // there before it calls into it.
    const TComponentRef<THTMLPopup> popup(this);
    // The reference is captured by value, so the relay depends on nothing that ends with this
    // call. Each show binds it anew.
    window.SetOnAnchorClick([popup](TComponent* sender, const std::string& anchor) {
        if (THTMLPopup* target = popup.Get()) target->WindowAnchorClick(sender, anchor);
    });
}

// Starts just below the work area, so the window comes into view from its top edge. With a work
// area of 1920 by 1040 at the origin and a width of 200, it starts at left 1700, top 1040.
void THTMLPopup::RollupPopup() {
    // The popup's own fields are overwritten and keep this starting position; the steps below move
    // only the window.
    PopupTop = WorkAreaBottom();
    PopupLeft = WorkAreaRight() - PopupWidth - RollupRightMargin;
    ShowPopup();
    // Handlers run during the pauses and may destroy the popup or the window (and
    // the tick source with the popup): keep what the loop needs apart.
    const TComponentRef<THTMLPopup> self(this);
    const TComponentRef<THTMLPopupWindow> window = window_;
    const TTickSource tickSource = tickSource_;
    // The sum is formed in long long so that a large top and height cannot overflow int. Height
    // and work area are read again in each round, so changes made by handlers during a pause
    // count.
    while (window && WorkAreaBottom() < static_cast<long long>(window->Top()) + window->Height()) {
        PauseProcessingEvents(RollupPause, tickSource);
        if (!self || !window) return;
        const int lowest = WorkAreaBottom() - window->Height();
        // The maximum shortens the last step: with the bottom at 1040 and a height of 210 the tops
        // run 1020, 1000 and so on to 840, then 830 instead of 820.
        window->SetTop(std::max(window->Top() - RollupStep, lowest));
    }
}

// The window is kept, and the next show uses it again.
void THTMLPopup::HidePopup() {
    if (THTMLPopupWindow* window = window_.Get()) window->SetVisible(false);
}

void THTMLPopup::WindowAnchorClick(TComponent* /*Sender*/, const std::string& Anchor) {
    // The handler may destroy the popup (a "close" anchor does): keep the event
    // and the target apart from it, and look whether the popup is still there.
    const TComponentRef<THTMLPopup> self(this);
    if (OnAnchorClick) {
        // The handler sees the popup as sender, not the window, and gets the target's bytes
        // undecoded.
        const TAnchorClickEvent handler = OnAnchorClick;
        handler(this, Anchor);
    }
    // Neither a member nor the signal may be used once the popup is gone.
    if (!self) return;
    const THTMLPopupWindow* window = window_.Get();
    // The window's setting comes first because the clicked text was shown with it, while the
    // popup's field may have been changed since. The field serves only when the handler has
    // destroyed the window.
    const bool utf8 = window != nullptr ? window->Utf8Text() : Utf8Text;
    emit linkActivated(utf8 ? QString::fromUtf8(Anchor) : Windows1252ToUnicode(Anchor));
}

bool THTMLPopup::TakesUnicodeStrings(const std::string& name) const {
    return Utf8Text && name == "Text.Strings";
}

// The prefix goes before every name, so "Popup1." gives "Popup1.BorderSize"; the base class writes
// its properties first, with the same prefix.
void THTMLPopup::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    TComponent::WriteProperties(out, prefix);
    out.push_back({prefix + "BorderSize", StoredValue::MakeInteger(BorderSize)});
    out.push_back({prefix + "Color", ColorToStoredValue(Color)});
    WriteFontProperties(font_, out, prefix + kFontPrefix);
    out.push_back({prefix + "Hover", StoredValue::MakeBoolean(Hover)});
    WriteReference(out, prefix + "Images", Images(), Owner());
    out.push_back({prefix + "PopupLeft", StoredValue::MakeInteger(PopupLeft)});
    out.push_back({prefix + "PopupTop", StoredValue::MakeInteger(PopupTop)});
    out.push_back({prefix + "ShadeEnable", StoredValue::MakeBoolean(ShadeEnable)});
    out.push_back({prefix + "ShadeStartColor", ColorToStoredValue(ShadeStartColor)});
    out.push_back({prefix + "ShadeEndColor", ColorToStoredValue(ShadeEndColor)});
    out.push_back({prefix + "ShadeSteps", StoredValue::MakeInteger(ShadeSteps)});
    out.push_back({prefix + "ShadeDirection",
                   StoredValue::MakeIdentifier(ShadeDirection == sdVertical ? "sdVertical"
                                                                            : "sdHorizontal")});
    // Has to precede the lines, since ReadProperty takes Text.Strings according to the value
    // Utf8Text has at that moment.
    if (Utf8Text) out.push_back({prefix + "Utf8Text", StoredValue::MakeBoolean(true)});
    out.push_back({prefix + "Text.Strings", LinesValue(text_, Utf8Text)});
    WriteReference(out, prefix + "PictureContainer", PictureContainer(), Owner());
    out.push_back({prefix + "PopupWidth", StoredValue::MakeInteger(PopupWidth)});
    out.push_back({prefix + "PopupHeight", StoredValue::MakeInteger(PopupHeight)});
    // Both are required: a name left over without a handler is not written, nor is a handler whose
    // name is unknown.
    if (OnAnchorClick && !AnchorClickHandlerName.empty())
        out.push_back(
            {prefix + "OnAnchorClick", StoredValue::MakeIdentifier(AnchorClickHandlerName)});
}

// Takes names without the prefix used in writing. Values are converted before they are assigned,
// so an exception from a conversion here leaves the field as it was.
bool THTMLPopup::ReadProperty(const std::string& name, const StoredValue& value) {
    if (name == "BorderSize") {
        BorderSize = IntegerFrom(value, name);
    } else if (name == "Color") {
        Color = ColorFromStoredValue(value, name);
    } else if (name.rfind(kFontPrefix, 0) == 0) {
        // The search is limited to position 0, so only a leading prefix counts: "Font.Height"
        // reaches the font reader as "Height".
        return ReadFontProperty(font_, name.substr(kFontPrefix.size()), value);
    } else if (name == "Hover") {
        Hover = BooleanFrom(value, name);
    } else if (name == "Images") {
        SetImages(ReferenceFrom<TImageList>(value, name, Owner()));
    } else if (name == "PopupLeft") {
        PopupLeft = IntegerFrom(value, name);
    } else if (name == "PopupTop") {
        PopupTop = IntegerFrom(value, name);
    } else if (name == "ShadeEnable") {
        ShadeEnable = BooleanFrom(value, name);
    } else if (name == "ShadeStartColor") {
        ShadeStartColor = ColorFromStoredValue(value, name);
    } else if (name == "ShadeEndColor") {
        ShadeEndColor = ColorFromStoredValue(value, name);
    } else if (name == "ShadeSteps") {
        ShadeSteps = IntegerFrom(value, name);
    } else if (name == "ShadeDirection") {
        ShadeDirection = ShadeDirectionFrom(value);
    } else if (name == "Utf8Text") {
        // Affects only lines read afterwards; text already held is not converted.
        Utf8Text = BooleanFrom(value, name);
    } else if (name == "Text.Strings") {
        text_ = LinesFrom(value, Utf8Text);
    } else if (name == "PictureContainer") {
        SetPictureContainer(ReferenceFrom<TPictureContainer>(value, name, Owner()));
    } else if (name == "PopupWidth") {
        PopupWidth = IntegerFrom(value, name);
    } else if (name == "PopupHeight") {
        PopupHeight = IntegerFrom(value, name);
    } else if (name == "OnAnchorClick") {
        // Only Null is accepted, and it clears the handler together with its name, so that neither
        // is written back without the other.
        if (value.ValueKind != StoredValue::Kind::Null)
            throw Exception("Invalid property value for OnAnchorClick: handler '" + value.Text +
                            "' must be bound by the form reader");
        OnAnchorClick = nullptr;
        AnchorClickHandlerName.clear();
    } else {
        return TComponent::ReadProperty(name, value);
    }
    return true;
}

}  // namespace htmlpopup
