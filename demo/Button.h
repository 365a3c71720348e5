// A push button of a designed form. A click raises OnClick with the button as
// Sender; the design binds it to a method of the form by name ("OnClick =
// Button5Click"). A failure that escapes the handler is reported, not passed
// into Qt's event dispatch (ErrorReporting.h).
#pragma once

#include <QPushButton>

#include "Control.h"
#include "NotifyEvent.h"

namespace htmlpopup {

class TButton : public QPushButton, public TControl {
public:
    TButton(TComponent* owner, QWidget* parent);

    TNotifyEvent OnClick;

    // What a click does: raises OnClick, if assigned.
    void Click();

protected:
    QString CaptionText() const override { return text(); }
    void SetCaptionText(const QString& text) override { setText(text); }
};

}  // namespace htmlpopup
