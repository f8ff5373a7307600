/*
 * Builds a non-modal control window for a replay and keeps it in step with state copies handed to
 * it. User input leaves through the action_ callback as an action and an int; the answer comes
 * back through showState, which writes the widgets without reporting those writes as user actions.
 * The shortcuts click the buttons, so key and mouse share one path. Closing through reject ends in
 * done, where quiet_ tells a close by the program from one by the user.
 */
#include "desktop/replay_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/program_text.h"
#include "desktop/qt_seams.h"
#include "history/replay_model.h"

namespace rfv {

namespace {
// The key is text for the tooltip, as in "Step Back (Left)"; the shortcut itself is made in the
// constructor. With autoDefault left on, as it is for buttons in a dialog, Enter could press one
// of them.
QPushButton* button(const QString& text, const QString& key, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAccessibleName(text);
    b->setToolTip(QString("%1 (%2)").arg(text, key));
    b->setAutoDefault(false);
    return b;
}
}  // namespace

ReplayWindow::ReplayWindow(Action action, QWidget* parent)
    : QDialog(parent),
      action_(std::move(action)),
      slider_(new QSlider(Qt::Horizontal, this)),
      back_(button("Step Back", "Left", this)),
      play_(button("Play", "Space", this)),
      forward_(button("Step Forward", "Right", this)),
      export_(button("Export Range...", "", this)),
      close_(button("Close", "Escape", this)),
      time_(new QLabel(this)),
      segment_(new QLabel(this)),
      sweep_(new QLabel(this)) {
    setObjectName("replayWindow");
    setModal(false);
    // Export has no key, so the tooltip from button() would end in empty brackets.
    export_->setToolTip("Export Range...");
    auto* timeCaption = new QLabel("Time", this);
    timeCaption->setBuddy(slider_);
    slider_->setAccessibleName("Time");
    slider_->setRange(0, 0);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    for (QLabel* l : {time_, segment_, sweep_})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* speedBox = new QGroupBox("Speed", this);
    auto* speedGroup = new QButtonGroup(this);
    auto* speedRow = new QHBoxLayout(speedBox);
    // kSpeeds is indexed by the size of speeds_, so it needs at least as many entries; speedButton
    // relies on the same pairing.
    for (std::size_t i = 0; i < speeds_.size(); ++i) {
        const int speed = ReplayModel::kSpeeds[i];
        const QString text = QString("%1%2").arg(speed).arg(QChar(0x00D7));
        auto* r = new QRadioButton(text, speedBox);
        r->setAccessibleName(QString("Speed %1").arg(text));
        speedGroup->addButton(r);
        speedRow->addWidget(r);
        speeds_[i] = r;
        // Toggled, not clicked: a screen reader's toggle action clicks nothing.
        connect(r, &QRadioButton::toggled, this, [this, speed](bool on) {
            // A new choice toggles two radios, the old one off and the new one on. Reporting just
            // the "on" sends one action per change.
            if (on) action_(ReplayAction::Speed, speed);
        });
    }

    connect(slider_, &QSlider::valueChanged, this,
            [this](int v) { action_(ReplayAction::Position, v); });
    connect(back_, &QPushButton::clicked, this, [this] { action_(ReplayAction::Step, -1); });
    connect(forward_, &QPushButton::clicked, this, [this] { action_(ReplayAction::Step, 1); });
    connect(play_, &QPushButton::clicked, this, [this] { action_(ReplayAction::PlayPause, 0); });
    connect(export_, &QPushButton::clicked, this,
            [this] { action_(ReplayAction::ExportRange, 0); });
    // QDialog turns Escape into reject by itself, so Escape needs no shortcut below.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // The keys work wherever the focus is in the window.
    const std::pair<QKeySequence, QPushButton*> keys[] = {
        {QKeySequence(Qt::Key_Space), play_},
        {QKeySequence(Qt::Key_Left), back_},
        {QKeySequence(Qt::Key_Right), forward_},
    };
    for (const auto& [key, target] : keys) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WindowShortcut);
        // click() does nothing on a disabled button, so Left at the first sweep sends no step.
        connect(s, &QShortcut::activated, target, &QPushButton::click);
    }

    auto* texts = new QGridLayout;
    texts->addWidget(timeCaption, 0, 0);
    texts->addWidget(slider_, 0, 1, 1, 3);
    texts->addWidget(time_, 1, 1, 1, 3);
    texts->addWidget(sweep_, 2, 1);
    texts->addWidget(segment_, 3, 1, 1, 3);
    texts->setColumnStretch(1, 1);
    auto* transport = new QHBoxLayout;
    transport->addWidget(back_);
    transport->addWidget(play_);
    transport->addWidget(forward_);
    transport->addWidget(speedBox);
    transport->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(export_);
    bottom->addStretch(1);
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(transport);
    layout->addLayout(bottom);
    setMinimumWidth(480);
}

// Null for a speed that has no radio; showState then leaves the choice as it stands.
QRadioButton* ReplayWindow::speedButton(int speed) const {
    for (std::size_t i = 0; i < speeds_.size(); ++i)
        if (ReplayModel::kSpeeds[i] == speed) return speeds_[i];
    return nullptr;
}

void ReplayWindow::showState(const ReplayCopy& state) {
    const QString title = programText(state.title);
    if (windowTitle() != title) {
        setWindowTitle(title);
        setAccessibleName(title);
    }
    {
        // Without the block, a position coming from the replay would go straight back to it as a
        // Position action.
        const QSignalBlocker block(slider_);
        // The count is unsigned, so 0 - 1 would wrap. Raised to 1 first, a count of 0 gives the
        // range 0 to 0, and 300 sweeps give 0 to 299.
        slider_->setRange(0, int(std::max<std::size_t>(state.count, 1) - 1));
        // The user's drag wins over the positions it has sent.
        if (!slider_->isSliderDown()) slider_->setValue(int(state.position));
    }
    const QString play = state.playing ? "Pause" : "Play";
    if (play_->text() != play) {
        play_->setText(play);
        play_->setAccessibleName(play);
        play_->setToolTip(play + " (Space)");
    }
    if (QRadioButton* r = speedButton(state.speed)) {
        // This silences the radio being checked. The group still unchecks the former one, whose
        // toggled(false) the handler ignores.
        const QSignalBlocker block(r);
        r->setChecked(true);
    }
    back_->setEnabled(state.position > 0);
    // Adding to the position instead of subtracting from the count keeps an empty recording from
    // wrapping: 0 + 1 < 0 is false. With 300 sweeps the button goes off at position 299.
    forward_->setEnabled(state.position + 1 < state.count);
    const std::pair<QLabel*, const std::string*> texts[] = {
        {time_, &state.time}, {segment_, &state.segment}, {sweep_, &state.sweep}};
    for (const auto& [label, text] : texts) {
        const QString t = programText(*text);
        if (label->text() == t) continue;
        label->setText(t);
        label->setAccessibleName(t);
    }
}

void ReplayWindow::placeUnder(const QWidget* frame) {
    if (!frame || !frame->isVisible() || !frame->screen()) return;
    const QRect outer = frame->frameGeometry();
    const QRect screen = frame->screen()->availableGeometry();
    // The decorations of the frame, as this window will have them too: a
    // window not yet shown is placed by its client area, its title above it.
    const int decoration = outer.height() - frame->height();
    const int title = frame->geometry().top() - outer.top();
    // The size hint stands in for the real size, which is not settled before the window is first
    // shown.
    const QSize size = sizeHint().expandedTo(minimumSize());
    // With the frame's bottom at 700, a height of 200, decorations of 40 and a screen bottom of
    // 1079, 940 fits; a title of 30 then puts the client area at y = 731. If it does not fit,
    // nothing is moved.
    if (outer.bottom() + size.height() + decoration < screen.bottom())
        move(outer.left(), outer.bottom() + 1 + title);
}

// reject calls done before it returns, so the flag covers just this close and a later one by the
// user is reported again.
void ReplayWindow::closeQuietly() {
    quiet_ = true;
    reject();
    quiet_ = false;
}

void ReplayWindow::done(int result) {
    // The base call comes first, so the window is already hidden when the callback hears of the
    // close.
    QDialog::done(result);
    // Closed by the user (Close, Escape, the close box): the replay ends.
    if (!quiet_) action_(ReplayAction::Close, 0);
}

}  // namespace rfv
