// Popup's properties: their defaults from the application, a change signal for
// each change (and none for a write of the same value), the reset of the
// application-given ones, palette changes followed while a colour is not set, and
// settings that reach a shown popup at once.
#include <QMetaProperty>
#include <QSignalSpy>
#include <QToolTip>
#include <memory>

#include "PopupClassTestSupport.h"

namespace htmlpopup {
namespace {

using PopupPropertiesTest = PopupClassTest;

// The colours and font are compared with what the application reports while the test runs, so it
// holds under whatever theme is active. The border, maximum width and timeout are the popup's own
// defaults and are compared with constants.
TEST_F(PopupPropertiesTest, StartsWithTheApplicationsToolTipLook) {
    Popup popup;
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(popup.text(), QString());
    EXPECT_EQ(popup.font(), QToolTip::font());
    EXPECT_EQ(popup.textColor(), palette.color(QPalette::ToolTipText));
    EXPECT_EQ(popup.backgroundColor(), palette.color(QPalette::ToolTipBase));
    EXPECT_TRUE(popup.shading().isNone());
    EXPECT_EQ(popup.borderSize(), 0);
    EXPECT_FALSE(popup.hoverUnderline());
    EXPECT_EQ(popup.maximumWidth(), 400);
    EXPECT_EQ(popup.timeout(), 0);
    EXPECT_FALSE(popup.isVisible());
}

// One row of the table below. `name` is the string the meta-object looks the property up by, and
// `value` must differ from that property's default. QVariant lets colours, fonts, numbers and a
// Shading share one table.
struct PropertyCase {
    const char* name;
    QVariant value;
};

// Works through the meta-object, not the setters, so a property that is missing or has no notify
// signal fails as well. A new property is covered by adding a row.
TEST_F(PopupPropertiesTest, EveryWriteOfANewValueIsAnnouncedOnce) {
    QFont font("DejaVu Serif", 13);
    font.setItalic(true);
    const Shading shading{QColor(200, 220, 255), QColor(Qt::white), 12, Qt::Vertical};
    const PropertyCase cases[] = {
        {"text", QString("Hello <b>world</b>")},
        {"font", font},
        {"textColor", QColor(10, 20, 30)},
        {"linkColor", QColor(0, 100, 0)},
        {"backgroundColor", QColor(250, 250, 210)},
        {"shading", QVariant::fromValue(shading)},
        {"borderSize", 6},
        {"hoverUnderline", true},
        {"maximumWidth", 250},
        {"timeout", 1500},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh popup for each row, so every property starts from its default and no earlier
        // write can disturb the count.
        Popup popup;
        // An unknown name gives index -1 and with it an invalid property, which is why validity is
        // asserted before anything else is asked of it.
        const QMetaProperty property =
            popup.metaObject()->property(popup.metaObject()->indexOfProperty(c.name));
        ASSERT_TRUE(property.isValid());
        ASSERT_TRUE(property.hasNotifySignal());
        QSignalSpy changed(&popup, property.notifySignal());
        // A row whose value equals the default would make the first write a write of the same
        // value, and the count of 1 below would prove nothing.
        ASSERT_NE(property.read(&popup), c.value);
        ASSERT_TRUE(property.write(&popup, c.value));
        EXPECT_EQ(property.read(&popup), c.value);
        ASSERT_EQ(changed.size(), 1);
        // The signal's first argument has to be the new value, not just a hint that something
        // changed.
        EXPECT_EQ(changed.at(0).at(0), c.value);
        property.write(&popup, c.value);
        EXPECT_EQ(changed.size(), 1) << "a write of the same value";
    }
}

TEST_F(PopupPropertiesTest, ResetColoursAndFontReturnToTheApplications) {
    Popup popup;
    popup.setTextColor(Qt::red);
    popup.setLinkColor(Qt::darkGreen);
    popup.setBackgroundColor(Qt::yellow);
    popup.setFont(QFont("DejaVu Serif", 20));
    // The spies start after the setters, so they count the reset alone: 1 each, where a spy from
    // the beginning would expect 2.
    QSignalSpy textChanged(&popup, &Popup::textColorChanged);
    QSignalSpy fontChanged(&popup, &Popup::fontChanged);
    popup.unsetTextColor();
    popup.unsetLinkColor();
    popup.unsetBackgroundColor();
    popup.unsetFont();
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(popup.textColor(), palette.color(QPalette::ToolTipText));
    EXPECT_EQ(popup.backgroundColor(), palette.color(QPalette::ToolTipBase));
    EXPECT_EQ(popup.font(), QToolTip::font());
    EXPECT_EQ(textChanged.size(), 1);
    EXPECT_EQ(fontChanged.size(), 1);
}

TEST_F(PopupPropertiesTest, ColoursNotSetFollowThePalette) {
    Popup followed;
    Popup set;
    set.setTextColor(QColor(0x11, 0x22, 0x33));
    set.setBackgroundColor(QColor(0xfe, 0xfe, 0xee));
    QSignalSpy backgroundChanged(&followed, &Popup::backgroundColorChanged);
    QSignalSpy textChanged(&followed, &Popup::textColorChanged);
    QSignalSpy setChanged(&set, &Popup::backgroundColorChanged);

    // Starts from a copy of the current palette, so only the two tool-tip roles differ.
    QPalette dark = QGuiApplication::palette();
    dark.setColor(QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::ToolTipText, QColor(0xf0, 0xf0, 0xf0));
    QApplication::setPalette(dark);

    // Only the background's signal is waited for. The text colour's must have arrived by then too,
    // and the check that `set` stayed silent means something only once the change has been
    // delivered.
    EXPECT_TRUE(WaitUntil([&] { return backgroundChanged.size() == 1; }));
    EXPECT_EQ(followed.backgroundColor(), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(followed.textColor(), QColor(0xf0, 0xf0, 0xf0));
    EXPECT_EQ(textChanged.size(), 1);
    EXPECT_EQ(set.backgroundColor(), QColor(0xfe, 0xfe, 0xee));
    EXPECT_EQ(set.textColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(setChanged.size(), 0);
}

TEST_F(PopupPropertiesTest, SettingsReachAShownPopupAtOnce) {
    Popup popup;
    popup.setText("Short");
    popup.showAt(QPoint(100, 100));
    const QSize before = popup.geometry().size();

    popup.setText("A rather longer text than before");
    EXPECT_GT(popup.geometry().width(), before.width());
    EXPECT_EQ(popup.geometry().topLeft(), QPoint(100, 100));

    popup.setBackgroundColor(QColor(0, 128, 0));
    QImage shown = Grab(popup);
    // Samples the third pixel in from the right and bottom edges, a spot clear of the text.
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), QColor(0, 128, 0));

    popup.setShading(Shading{QColor(255, 0, 0), QColor(0, 0, 255), 2, Qt::Horizontal});
    shown = Grab(popup);
    EXPECT_EQ(QColor(shown.pixel(2, shown.height() - 3)), QColor(255, 0, 0));

    const QSize thin = popup.geometry().size();
    popup.setBorderSize(5);
    // The border is added on both sides: 5 + 5 = 10 more in width and in height.
    EXPECT_EQ(popup.geometry().size(), thin + QSize(10, 10));
}

// The tool-tip palette and font, which Qt announces to no one, are followed as
// they are when asked for, and then whichever palette changed last.
TEST_F(PopupPropertiesTest, TheToolTipPaletteAndFontAreFollowed) {
    // QToolTip's palette and font are static and shared by the whole process, so they are kept
    // here and put back at the end. The checks between are EXPECTs because a failing ASSERT would
    // return before the restore.
    const QPalette toolTipPalette = QToolTip::palette();
    const QFont toolTipFont = QToolTip::font();
    Popup popup;
    popup.setText("Some words");
    const QSize before = popup.sizeHint();

    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(0x30, 0x10, 0x10));
    palette.setColor(QPalette::ToolTipText, QColor(0xff, 0xee, 0xee));
    QToolTip::setPalette(palette);
    QFont larger = toolTipFont;
    larger.setPointSizeF(toolTipFont.pointSizeF() * 2);
    QToolTip::setFont(larger);
    // Read without waiting: the getters must be right before the event loop has run again.
    EXPECT_EQ(popup.backgroundColor(), QColor(0x30, 0x10, 0x10));
    EXPECT_EQ(popup.textColor(), QColor(0xff, 0xee, 0xee));
    EXPECT_EQ(popup.font(), larger);
    // The text has not changed since `before`, so a size kept from that first call would fail
    // here.
    const QSize after = popup.sizeHint();
    EXPECT_GT(after.width(), before.width());
    EXPECT_GT(after.height(), before.height());
    popup.showAt(QPoint(100, 100));
    const QImage shown = Grab(popup);
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), QColor(0x30, 0x10, 0x10));

    // A dark theme set for the whole application afterwards is followed too.
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::ToolTipBase, QColor(0x10, 0x10, 0x30));
    QApplication::setPalette(dark);
    // The base set through QToolTip was (0x30, 0x10, 0x10); the application's later change
    // replaces it.
    EXPECT_EQ(popup.backgroundColor(), QColor(0x10, 0x10, 0x30));

    QToolTip::setPalette(toolTipPalette);
    QToolTip::setFont(toolTipFont);
}

}  // namespace
}  // namespace htmlpopup
