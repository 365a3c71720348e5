/*
 * Builds the QGroupBox base first, because TControl is handed this object.
 */
#include "GroupBox.h"

namespace htmlpopup {

TGroupBox::TGroupBox(TComponent* owner, QWidget* parent)
    : QGroupBox(parent), TControl(owner, *this) {}

}  // namespace htmlpopup
