/*
 * Shows a SetupSheet rules object as a dialog of two pages, with lists, sliders and a device for
 * each COM name. A change goes to the rules as soon as it is made, and refresh then reads back
 * whether Apply is enabled and what the chosen port opens. Device lists take a longer way:
 * deviceActivated may ask for a path, offers it to the rules, shows their objection and refills
 * the list from them. Apply works with the dialog open, while setupSheet gives its caller the
 * result of the closing button.
 */
#include "desktop/setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "desktop/qt_seams.h"

namespace rfv {

namespace {

// Marks the "Other device..." entry by its data, so it is recognised without comparing texts. It
// differs from Qt::UserRole, where addItem keeps the device path.
constexpr int kOtherDeviceRole = Qt::UserRole + 1;
const char* const kOtherDevice = "Other device...";

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Made without a parent; the layout it is added to gives it one.
QLabel* caption(const QString& label, QWidget* buddy) {
    auto* l = new QLabel(label);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

// comPort counts from 0, so 0 is shown as COM1. The caller may delete the dialog before its parent
// does, as askDevice does.
QInputDialog* newDeviceDialog(int comPort, const QString& current, QWidget* parent) {
    auto* ask = new QInputDialog(parent);
    ask->setWindowTitle(QString("Device for COM%1").arg(comPort + 1));
    ask->setLabelText("Device path:");
    ask->setTextValue(current);
    // A by-id name of a USB adapter runs to some sixty-five characters; the dialog
    // is then wider than its caption needs too.
    if (auto* field = ask->findChild<QLineEdit*>()) {
        // Room for 72 average characters: at 7 pixels each that is 504. The caption's width wins
        // if it is larger.
        const int path = field->fontMetrics().averageCharWidth() * 72;
        field->setMinimumWidth(std::max(path, captionWidth(*ask)));
    }
    return ask;
}

// The rules are held by reference and must outlive the dialog. The pages and the buttons come
// before refresh, which writes to opened_ and apply_.
SetupDialog::SetupDialog(SetupSheet& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setWindowTitle("Setup dialog");
    pages_ = new QTabWidget(this);
    pages_->setAccessibleName("Setup pages");
    pages_->addTab(commPage(), "Comm Setup");
    pages_->addTab(startPage(), "Starting setup");

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    apply_ = buttons->button(QDialogButtonBox::Apply);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply has a role of its own in the button box and triggers neither accepted nor rejected, so
    // it is connected separately.
    connect(apply_, &QPushButton::clicked, this, [this] {
        rules_.apply();
        refresh();
    });

    // An empty optional means the user cancelled, which differs from an empty path.
    askDevice = [this](int comPort, const QString& current) -> std::optional<QString> {
        // Owned here so that it goes away after each question; with just its parent to delete it,
        // the dialogs would pile up until the setup closes.
        std::unique_ptr<QInputDialog> ask(newDeviceDialog(comPort, current, this));
        if (ask->exec() != QDialog::Accepted) return std::nullopt;
        return ask->textValue();
    };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    refresh();
}

QComboBox* SetupDialog::addList(SetupControl id, const QString& label, QGridLayout* grid, int row) {
    auto* box = new QComboBox;
    box->setObjectName(QString("list%1").arg(static_cast<int>(id)));
    box->setAccessibleName(label);
    for (std::string_view item : SetupSheet::items(id)) box->addItem(text(item));
    box->setCurrentIndex(rules_.selected(id));  // -1 shows nothing
    // activated comes from the user's choice and not from setCurrentIndex, so filling a list is
    // not taken for a choice.
    connect(box, &QComboBox::activated, this, [this, id](int index) {
        rules_.select(id, index);
        refresh();
    });
    grid->addWidget(caption(label, box), row, 0);
    grid->addWidget(box, row, 1);
    lists_[id] = box;
    return box;
}

QSlider* SetupDialog::addSlider(SetupControl id, const QString& label, QGridLayout* grid, int row) {
    const SliderRange r = SetupSheet::sliderRange(id);
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString("slider%1").arg(static_cast<int>(id)));
    s->setAccessibleName(label);
    s->setRange(r.minimum, r.maximum);
    s->setTickInterval(r.tick);
    s->setTickPosition(QSlider::TicksBelow);
    s->setPageStep(r.tick);
    // Set before the connect below, so the starting position is not sent back to the rules as a
    // move.
    s->setValue(rules_.sliderPosition(id));
    // The percentage the slider stands at.
    auto* value = new QLabel(QString("%1%").arg(s->value()));
    // Room for three digits keeps the slider from changing its length as the text goes from, say,
    // 95% to 100%.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance("200%"));
    // valueChanged covers dragging, keys and clicks alike, so the rules follow the slider while it
    // is still moving.
    connect(s, &QSlider::valueChanged, this, [this, id, value](int position) {
        rules_.moveSlider(id, position);
        value->setText(QString("%1%").arg(position));
        refresh();
    });
    grid->addWidget(caption(label, s), row, 0);
    grid->addWidget(s, row, 1, 1, 2);
    grid->addWidget(value, row, 3);
    sliders_[id] = s;
    return s;
}

QWidget* SetupDialog::commPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    addList(SetupControl::ModelList, "Model", grid, 0);
    addList(SetupControl::ComPortList, "COM Port", grid, 1);
    opened_ = new QLabel;
    opened_->setObjectName("deviceOpened");
    grid->addWidget(opened_, 1, 2);
    addList(SetupControl::BaudRateList, "Baud Rate", grid, 2);
    if (const std::string note = rules_.baudNote(); !note.empty()) {
        auto* l = new QLabel(text(note));
        l->setObjectName("baudNote");
        grid->addWidget(l, 2, 2);
    }
    addSlider(SetupControl::TimeoutSlider, "Time out", grid, 3);
    addSlider(SetupControl::IntervalSlider, "Interval", grid, 4);
    // The column of the notes takes the spare width, so the lists keep their natural size.
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(devicesGroup());
    layout->addStretch();
    return page;
}

QWidget* SetupDialog::devicesGroup() {
    auto* group = new QGroupBox("Devices of the COM names");
    auto* grid = new QGridLayout(group);
    // The two notes below are optional, so the rows are counted: COM1 stands in row 0 without
    // notes and in row 2 with both.
    int row = 0;
    if (const std::string note = rules_.runNote(); !note.empty()) {
        auto* l = new QLabel(text(note));
        l->setWordWrap(true);
        grid->addWidget(l, row++, 0, 1, 3);
    }
    if (rules_.presentDevices().empty()) {
        auto* l = new QLabel("No USB or ACM serial device is plugged in.");
        l->setObjectName("noDevices");
        grid->addWidget(l, row++, 0, 1, 3);
    }
    for (int p = 0; p < kComPorts; ++p) {
        auto* box = new QComboBox;
        box->setObjectName(QString("device%1").arg(p + 1));
        box->setAccessibleName(QString("COM%1 device").arg(p + 1));
        // Sized for 28 characters instead of the longest entry, since one long device path would
        // widen the whole dialog. fillDevices puts the full text in a tooltip.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(28);
        // Stored before fillDevices, which fetches the box again by its port number.
        devices_[static_cast<std::size_t>(p)] = box;
        fillDevices(p);
        connect(box, &QComboBox::activated, this,
                [this, p](int index) { deviceActivated(p, index); });
        grid->addWidget(caption(QString("COM%1").arg(p + 1), box), row, 0);
        grid->addWidget(box, row, 1);
        if (const std::string note = rules_.portNote(p); !note.empty())
            grid->addWidget(new QLabel(text(note)), row, 2);
        ++row;
    }
    problem_ = new QLabel;
    problem_->setObjectName("deviceProblem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #b00000");
    // Stays hidden until deviceActivated has a problem to show.
    problem_->hide();
    grid->addWidget(problem_, row, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

// Rebuilds the list from the rules, so it shows what they hold and not what was last clicked.
void SetupDialog::fillDevices(int comPort) {
    QComboBox* box = deviceList(comPort);
    box->clear();
    for (const DeviceChoice& c : rules_.deviceChoices(comPort)) {
        // The label is what the user sees; the device path travels as item data and is what
        // deviceActivated reads.
        box->addItem(text(c.text), text(c.device));
        box->setItemData(box->count() - 1, text(c.text), Qt::ToolTipRole);
    }
    // A port set by the environment cannot be changed here: its list is disabled and gets no entry
    // for another device.
    const bool fixed = rules_.source(comPort) == PortSource::Environment;
    if (!fixed) {
        // Appended after the choices, so the index from chosenDevice still fits the list.
        box->addItem(kOtherDevice);
        box->setItemData(box->count() - 1, true, kOtherDeviceRole);
    }
    box->setEnabled(!fixed);
    box->setCurrentIndex(rules_.chosenDevice(comPort));
}

// Ends in one of three ways: the rules take the device, they return a problem, or the user cancels
// the question and the port is left alone.
void SetupDialog::deviceActivated(int comPort, int index) {
    QComboBox* box = deviceList(comPort);
    std::optional<QString> device;
    if (box->itemData(index, kOtherDeviceRole).toBool())
        device = askDevice(comPort, text(rules_.deviceShown(comPort)));
    else
        device = box->itemData(index).toString();
    std::optional<std::string> problem;
    // The path goes over as bytes in the local encoding. An empty result means the rules took it.
    if (device) problem = rules_.pointPort(comPort, device->toLocal8Bit().toStdString());
    problem_->setText(problem ? text(*problem) : QString());
    // A cancelled question also clears an earlier message, since problem is then empty.
    problem_->setVisible(problem.has_value());
    // Needed after a refusal or a cancel too: the box would otherwise go on showing the clicked
    // entry, such as "Other device...".
    fillDevices(comPort);
    refresh();
}

QWidget* SetupDialog::startPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    addList(SetupControl::StartWindowSizeList, "Starting Window Size", grid, 0);
    addList(SetupControl::StartSetupList, "Starting Setting", grid, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

void SetupDialog::refresh() {
    apply_->setEnabled(rules_.applyEnabled());
    const int port = rules_.selected(SetupControl::ComPortList);
    // The index in the port list is the port number counted from 0. With nothing selected it is
    // -1, and the rules are not asked about such a port.
    opened_->setText(port < 0 ? QString() : "opens " + text(rules_.deviceOpened(port)));
}

// Null for a control that has no list here. find is used because operator[] would add an entry and
// does not work on a const map.
QComboBox* SetupDialog::list(SetupControl id) const {
    auto it = lists_.find(id);
    return it == lists_.end() ? nullptr : it->second;
}

QSlider* SetupDialog::slider(SetupControl id) const {
    auto it = sliders_.find(id);
    return it == sliders_.end() ? nullptr : it->second;
}

// False after Cancel even if Apply was pressed before it, since the result comes from how the
// dialog was closed.
bool QtDialogs::setupSheet(SetupSheet& rules) {
    SetupDialog dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
