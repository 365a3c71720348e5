/*
 * Carries a control's place, size, caption and tab position between its Qt widget and its stored
 * properties. Writing reads the widget's current state, except for TabOrder, which is a plain
 * field; reading handles one property per call and throws an Exception on a value of the wrong
 * kind or range. Captions go through the widget class's own accessors and are converted between
 * Windows-1252 and Unicode on the way.
 */
#include "Control.h"

#include <cstdint>

#include "Exception.h"
#include "Windows1252Strings.h"

namespace htmlpopup {

namespace {

// Places and sizes beyond this are no design anyone means, and Qt's geometry
// would overflow with them.
constexpr std::int64_t kMaxCoordinate = 100000;

// Both ends of the range are allowed: with lowest 0, the values 0 and 100000 pass, while -1 and
// 100001 throw.
int CoordinateFrom(const StoredValue& value, const std::string& name, std::int64_t lowest) {
    if (value.ValueKind != StoredValue::Kind::Integer || value.Integer < lowest ||
        value.Integer > kMaxCoordinate)
        throw Exception("Invalid property value for " + name);
    // The range check above makes this narrowing from 64 bits lossless.
    return static_cast<int>(value.Integer);
}

}  // namespace

TControl::TControl(TComponent* owner, QWidget& widget) : TComponent(owner), widget_(widget) {}

std::string TControl::Caption() const {
    return UnicodeToWindows1252(CaptionText());
}

void TControl::SetCaption(const std::string& caption) {
    SetCaptionText(Windows1252ToUnicode(caption));
}

// The prefix goes before every name, so "Box." gives "Box.Left"; ReadProperty expects the names
// without it.
void TControl::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    TComponent::WriteProperties(out, prefix);
    out.push_back({prefix + "Left", StoredValue::MakeInteger(widget_.x())});
    out.push_back({prefix + "Top", StoredValue::MakeInteger(widget_.y())});
    out.push_back({prefix + "Width", StoredValue::MakeInteger(widget_.width())});
    out.push_back({prefix + "Height", StoredValue::MakeInteger(widget_.height())});
    out.push_back({prefix + "Caption", StoredValue::MakeString(Caption())});
    out.push_back({prefix + "TabOrder", StoredValue::MakeInteger(TabOrder)});
}

bool TControl::ReadProperty(const std::string& name, const StoredValue& value) {
    if (name == "Left") {
        // Each of the four geometry properties changes one number and keeps the widget's current
        // other one, so they may arrive in any order.
        widget_.move(CoordinateFrom(value, name, -kMaxCoordinate), widget_.y());
    } else if (name == "Top") {
        widget_.move(widget_.x(), CoordinateFrom(value, name, -kMaxCoordinate));
    } else if (name == "Width") {
        widget_.resize(CoordinateFrom(value, name, 0), widget_.height());
    } else if (name == "Height") {
        widget_.resize(widget_.width(), CoordinateFrom(value, name, 0));
    } else if (name == "Caption") {
        if (value.ValueKind != StoredValue::Kind::String)
            throw Exception("Invalid property value for Caption");
        SetCaption(value.Text);
    } else if (name == "TabOrder") {
        TabOrder = CoordinateFrom(value, name, 0);
    } else {
        // The base class's answer is passed on, so false means that neither class took the name.
        return TComponent::ReadProperty(name, value);
    }
    return true;
}

}  // namespace htmlpopup
