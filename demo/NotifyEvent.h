// The plain event of the designed forms: a button's click, a form's creation.
// It is bound to a method of the form and told which component raised it.
#pragma once

#include <functional>

namespace htmlpopup {

class TComponent;

using TNotifyEvent = std::function<void(TComponent* Sender)>;

}  // namespace htmlpopup
