#include "Button.h"

#include "ErrorReporting.h"

namespace htmlpopup {

TButton::TButton(TComponent* owner, QWidget* parent) : QPushButton(parent), TControl(owner, *this) {
    QObject::connect(this, &QPushButton::clicked, this,
                     [this] { RunGuarded([this] { Click(); }); });
}

void TButton::Click() {
    // A copy: the handler may rebind the event.
    if (const TNotifyEvent handler = OnClick) handler(this);
}

}  // namespace htmlpopup
