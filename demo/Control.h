// What every control of a designed form has in its stored form: its place and
// size within its parent in pixels (Left, Top, Width, Height), its Caption and its
// place among its siblings in the tab order (TabOrder). A control is a Qt widget
// and a component owned by the form; this part of it is a component that knows its
// widget, and the widget class supplies the caption.
//
// Captions are Windows-1252 text, "&" marking the access key as Qt marks it too.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "Component.h"

namespace htmlpopup {

class TControl : public TComponent {
public:
    // `widget` is the control itself, seen as a widget (a base constructed before
    // this one).
    TControl(TComponent* owner, QWidget& widget);

    QWidget& Widget() const { return widget_; }

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The place among the controls of the same parent; the form orders the tab
    // chain by it once its design is read.
    int TabOrder = 0;

    // The component's properties, then Left, Top, Width, Height, Caption, TabOrder.
    void WriteProperties(StoredProperties& out, const std::string& prefix = {}) const override;
    bool ReadProperty(const std::string& name, const StoredValue& value) override;

protected:
    virtual QString CaptionText() const = 0;
    virtual void SetCaptionText(const QString& text) = 0;

private:
    QWidget& widget_;
};

}  // namespace htmlpopup
