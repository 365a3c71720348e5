// A rich tool tip for a widget: a Popup that shows its text near the mouse when
// the mouse rests on the widget (after the style's tool-tip delay, the moment
// Qt would show the widget's own tool tip), and near the widget when the widget
// gets the keyboard focus by Tab. It stays while the mouse moves from the widget
// onto it, so that its links can be clicked, and hides when the mouse has left
// both, after the widget's tool-tip duration, on Escape (the focus stays where
// it is), on a click into the widget, and when the widget hides. One tool tip
// is shown at a time.
//
//     auto* tip = new htmlpopup::ToolTip(saveButton);  // deleted with the button
//     tip->setText(tr("Saves the file. <a href=\"help:save\">More</a>"));
//     connect(tip, &htmlpopup::ToolTip::linkActivated, this, &Editor::openHelp);
//
// The popup's own settings (colours, font, maximum width) are popup()'s.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "Export.h"

class QWidget;

namespace htmlpopup {

class Popup;

class HTMLPOPUP_EXPORT ToolTip : public QObject {
    Q_OBJECT
    // The marked-up text; empty: no tool tip is shown.
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    // Attached to `widget` and deleted with it.
    explicit ToolTip(QWidget* widget);
    ~ToolTip() override;

    QString text() const;
    void setText(const QString& text);
    QWidget* widget() const;
    Popup* popup() const;

public slots:
    void hide();

signals:
    void linkActivated(const QString& link);
    void linkHovered(const QString& link);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

}  // namespace htmlpopup
