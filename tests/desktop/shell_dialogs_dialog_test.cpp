// The Qt side of Setup, the colour editor, About and Help: they show the
// rules, hand the user's choices to them, and name every control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <memory>

#include "desktop/colour_editor_dialog.h"
#include "desktop/graph_widget.h"
#include "desktop/setup_dialog.h"
#include "desktop/small_dialogs.h"
#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

using C = SetupControl;

// Gives NoRole when Qt has no accessible interface for the widget, so a missing interface fails
// the caller's comparison and is not dereferenced.
QAccessible::Role roleOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->role() : QAccessible::NoRole;
}

// Every widget a user can reach has a name and a role; returns the names.
std::vector<std::string> checkAccessible(QWidget* dialog) {
    std::vector<std::string> names;
    // The search goes through all levels and includes hidden widgets, so the controls of a tab
    // that is not in front are checked as well.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // Scroll bars belong to the list or text that holds them.
        if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QSlider*>(w) && !qobject_cast<QPlainTextEdit*>(w))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_NE(a, nullptr);
        // EXPECT records the failure but goes on, so the null interface has to be skipped here.
        if (!a) continue;
        // On Linux a list's accessible name is its text; its caption reaches
        // the reader as the label beside it.
        const QString name =
            w->accessibleName().isEmpty() ? a->text(QAccessible::Name) : w->accessibleName();
        EXPECT_FALSE(name.isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
        // A list or a slider shows a value but not what the value is for, so it must be tied to a
        // label.
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QSlider*>(w)) {
            EXPECT_FALSE(a->relations(QAccessible::Label).isEmpty()) << name.toStdString();
        }
        EXPECT_NE(a->role(), QAccessible::NoRole);
        names.push_back(name.toStdString());
    }
    return names;
}

SetupValues presetValues() {
    AppOptions o;
    presetAppOptions(o);
    return setupValuesOf(o, {});
}

TEST(SetupDialog, ShowsThePagesAndHandsChoicesToTheRules) {
    test::testApp();
    ::unsetenv("RFV520_COM1");
    SetupValues v = presetValues();
    // The list holds five rates, indexes 0 to 4, so 5 is a valid setting without an entry. It must
    // survive an Apply that only changes something else.
    v.baudRate = 5;
    SerialDeviceInfo adapter;
    adapter.path = "/dev/ttyUSB0";
    adapter.description = "CP2102 USB to UART Bridge Controller";
    SetupSheet rules(v, {adapter});
    SetupDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Setup dialog");
    ASSERT_EQ(dialog.pages()->count(), 2);
    EXPECT_EQ(dialog.pages()->tabText(0), "Comm Setup");
    EXPECT_EQ(dialog.pages()->tabText(1), "Starting setup");
    EXPECT_EQ(dialog.list(C::ModelList)->count(), 3);
    // Ports count from 0 in the list, so index 7 is COM8; the device lists further down count the
    // same way.
    EXPECT_EQ(dialog.list(C::ComPortList)->itemText(7), "COM8");
    EXPECT_EQ(dialog.list(C::BaudRateList)->count(), 5);
    EXPECT_EQ(dialog.list(C::BaudRateList)->currentIndex(), -1) << "57600 is not offered";
    EXPECT_EQ(dialog.slider(C::TimeoutSlider)->maximum(), 200);
    EXPECT_EQ(dialog.slider(C::TimeoutSlider)->tickInterval(), 20);
    EXPECT_EQ(dialog.slider(C::IntervalSlider)->minimum(), 50);
    EXPECT_EQ(dialog.deviceOpened()->text(), "opens /dev/ttyS0");
    EXPECT_FALSE(dialog.applyButton()->isEnabled());

    // A changed value enables Apply, and applying it hands the value to the rules and disables the
    // button again.
    dialog.slider(C::TimeoutSlider)->setValue(140);
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    dialog.applyButton()->click();
    EXPECT_EQ(rules.fields().timeout, 140);
    // The empty selection in the rate list is not written back as a choice.
    EXPECT_EQ(rules.fields().baudRate, 5);
    EXPECT_FALSE(dialog.applyButton()->isEnabled());

    // COM1 at the adapter, and a path refused with its reason.
    QComboBox* com1 = dialog.deviceList(0);
    ASSERT_EQ(com1->count(), 3);  // its own device, the adapter, "Other device..."
    EXPECT_EQ(com1->itemText(1).toStdString(),
              "/dev/ttyUSB0: CP2102 USB to UART Bridge Controller");
    com1->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, the signal Qt sends for a user's choice, so
    // the test emits it itself.
    emit com1->activated(1);
    EXPECT_EQ(dialog.deviceOpened()->text(), "opens /dev/ttyUSB0");
    // Takes the place of the question for a path, which would wait for a user, and answers with
    // one outside /dev/.
    dialog.askDevice = [](int, const QString&) { return std::optional<QString>("/tmp/x"); };
    // The last entry is "Other device...", here in the list of COM2.
    emit dialog.deviceList(1)->activated(dialog.deviceList(1)->count() - 1);
    // The dialog is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the label itself was hidden.
    EXPECT_FALSE(dialog.deviceProblem()->isHidden());
    EXPECT_EQ(dialog.deviceProblem()->text(), "A device is a path under /dev/.");
    // A refused path changes nothing: the rules keep the old device and the list goes back to its
    // first entry.
    EXPECT_EQ(rules.deviceShown(1), "/dev/ttyS1");
    EXPECT_EQ(dialog.deviceList(1)->currentIndex(), 0);

    const auto names = checkAccessible(&dialog);
    for (const char* name :
         {"Model", "COM Port", "Baud Rate", "Time out", "Interval", "Starting Window Size",
          "Starting Setting", "COM1 device", "COM8 device", "OK", "Cancel", "Apply"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(roleOf(dialog.list(C::ModelList)), QAccessible::ComboBox);
    EXPECT_EQ(roleOf(dialog.slider(C::IntervalSlider)), QAccessible::Slider);
    EXPECT_EQ(roleOf(dialog.applyButton()), QAccessible::PushButton);

    // --baud stands beside the list it overrides for the run.
    EXPECT_EQ(dialog.findChild<QLabel*>("baudNote"), nullptr);
    // The last argument is the rate forced for this run: 5, the same index that has no entry in
    // the list, and the note spells it out as 57600.
    SetupSheet fast(v, {}, {}, 5);
    SetupDialog withBaud(fast);
    const QLabel* note = withBaud.findChild<QLabel*>("baudNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "this run uses 57600 (--baud)");
}

// The default question was Qt's narrowest: its title bar cut "Device for
// COM2" and its field hid most of a by-id path.
TEST(SetupDialogWindow, TheDeviceQuestionShowsItsCaptionAndAWholePath) {
    test::testApp();
    const QString byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // The caller owns the dialog that comes back, hence the unique_ptr. Index 1 stands for COM2.
    std::unique_ptr<QInputDialog> ask(newDeviceDialog(1, byId));
    ask->show();
    EXPECT_EQ(ask->windowTitle(), "Device for COM2");
    EXPECT_EQ(ask->labelText(), "Device path:");
    QFont bold = ask->font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    // A title bar is usually bold and also holds an icon and buttons, for which six line heights
    // are added: with lines of 17 pixels that is 102 pixels beside the caption.
    EXPECT_GE(ask->width(), title.horizontalAdvance(ask->windowTitle()) + 6 * title.height());
    const QLineEdit* field = ask->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), byId);
    // The field is measured with its own font, as that decides how much of the path can be seen.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(byId));
}

TEST(ColourEditorDialog, SwatchesChooserCancelAndOk) {
    test::testApp();
    AppOptions o;
    presetAppOptions(o);
    ColourEditor rules(o);
    ColourEditorDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Color edit");
    for (const ColourSwatch& s : ColourEditor::swatches()) {
        ASSERT_NE(dialog.swatch(s.button), nullptr) << s.button;
        EXPECT_EQ(dialog.swatch(s.button)->accessibleName().toStdString(), s.text);
        EXPECT_EQ(roleOf(dialog.swatch(s.button)), QAccessible::PushButton);
    }
    EXPECT_EQ(dialog.swatch(1500)->colour(), QColor(0, 255, 0));

    // A cancelled chooser answers an invalid colour: the swatch keeps its own.
    EXPECT_EQ(fromQColor(QColor()), std::nullopt);
    // chooseColour replaces the modal colour chooser; this one acts as if the user had cancelled
    // it.
    dialog.chooseColour = [](const QColor&, const QString&) { return QColor(); };
    dialog.swatch(1517)->click();
    EXPECT_EQ(rules.colour(1517), 0u);
    EXPECT_EQ(dialog.swatch(1517)->colour(), QColor(0, 0, 0));

    QColor started;
    dialog.chooseColour = [&started](const QColor& initial, const QString&) {
        started = initial;
        return QColor(255, 0, 0);
    };
    dialog.swatch(1500)->click();
    EXPECT_EQ(started, QColor(0, 255, 0)) << "the chooser starts at the swatch's colour";
    // The rules keep red in the lowest byte, so QColor(255, 0, 0) becomes 0x0000FF and not
    // 0xFF0000.
    EXPECT_EQ(rules.colour(1500), 0x0000FFu);
    EXPECT_EQ(dialog.swatch(1500)->colour(), QColor(255, 0, 0));

    const auto names = checkAccessible(&dialog);
    EXPECT_NE(std::find(names.begin(), names.end(), "CANCEL"), names.end());
    dialog.reject();
    // A chosen colour is in the rules at once, before any OK, so Cancel has to restore the green
    // the swatch had when the dialog opened.
    EXPECT_EQ(rules.colour(1500), 0x00FF00u) << "Cancel puts every colour back";
}

TEST(SmallDialogs, AboutAndHelpShowTheirTexts) {
    test::testApp();
    AboutTexts t;
    t.model = " KVA710E";
    t.version = "Version <b>1.02E</b>";
    AboutDialog about(t);
    EXPECT_EQ(about.windowTitle(), "Version information");
    EXPECT_EQ(about.modelLabel()->text(), " KVA710E");
    // The version holds markup on purpose: as plain text the label shows the tags as characters
    // and does not turn the number bold.
    EXPECT_EQ(about.versionLabel()->textFormat(), Qt::PlainText) << "the instrument's text";
    checkAccessible(&about);

    HelpContents help;
    help.text = "Line 1\nLine 2 \xc3\xa9\n";
    HelpDialog dialog(help);
    EXPECT_EQ(dialog.windowTitle(), "Help");
    EXPECT_TRUE(dialog.textEdit()->isReadOnly());
    // Two lines make three blocks, because the final newline opens an empty one.
    EXPECT_EQ(dialog.textEdit()->document()->blockCount(), 3);
    // The bytes c3 a9 are one character in UTF-8; read as Latin-1 they would become two and the
    // comparison would fail.
    EXPECT_EQ(dialog.textEdit()->toPlainText(), QString::fromUtf8("Line 1\nLine 2 \xc3\xa9\n"));
    // The role stays EditableText although the text is read-only.
    EXPECT_EQ(roleOf(dialog.textEdit()), QAccessible::EditableText);
    checkAccessible(&dialog);
}

}  // namespace
}  // namespace rfv
