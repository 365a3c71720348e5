// A group box of a designed form: a framed, titled area that holds controls (the
// demo's two groups of buttons). Its Caption is the title.
#pragma once

#include <QGroupBox>

#include "Control.h"

namespace htmlpopup {

class TGroupBox : public QGroupBox, public TControl {
public:
    TGroupBox(TComponent* owner, QWidget* parent);

protected:
    QString CaptionText() const override { return title(); }
    void SetCaptionText(const QString& text) override { setTitle(text); }
};

}  // namespace htmlpopup
