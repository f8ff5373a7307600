/*
 * Shows wait windows from copies of their state and turns the user's Cancel into a signal or a
 * stop request. WaitWindowDialogs keeps one dialog per key, feeds it new states through reflect()
 * and closes it through finish(). finish() sets a flag that keeps reject() from taking the owner's
 * closing for a Cancel.
 */
#include "desktop/wait_window_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace rfv {

namespace {
// 160 x 60 dialog units at the window's font.
constexpr int kWidth = 300;
constexpr int kHeight = 130;

// Carriage returns are dropped so that showMessage() can split on the newline alone: "a\r\nb"
// gives the lines "a" and "b".
QString latin(const std::string& s) {
    QString text = QString::fromLatin1(s.data(), qsizetype(s.size()));
    text.remove('\r');
    return text;
}
}  // namespace

WaitWindowDialog::WaitWindowDialog(const WaitWindowState& state, QWidget* parent)
    : QDialog(parent) {
    // Set before reflect() runs, because showMessage() measures the text in the font the label
    // inherits.
    setFont(QFont("Times New Roman", 11));
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);  // a file name is shown as it stands
    message_->setAccessibleName("Message");
    progress_ = new QProgressBar(this);
    progress_->setAccessibleName("Progress");
    progress_->setTextVisible(false);  // the message says what is being done
    cancel_ = new QPushButton("Cancel", this);
    // Keeps Enter from pressing Cancel by accident.
    cancel_->setAutoDefault(false);
    layout->addWidget(message_, 1);
    layout->addWidget(progress_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    // The button takes the same path as Escape and the close box, which QDialog also sends to
    // reject().
    connect(cancel_, &QPushButton::clicked, this, &WaitWindowDialog::reject);
    reflect(state);
}

void WaitWindowDialog::reflect(const WaitWindowState& state) {
    // reject() and stoppable() decide by the latest state, so it is kept.
    state_ = state;
    setWindowTitle(state.caption.empty() ? QString("RFV520") : latin(state.caption));
    showMessage(latin(state.message));
    cancel_->setVisible(state.cancelVisible);
    // Once a stop is requested, later updates must not enable the button again. Without a stop
    // object it stays enabled.
    cancel_->setEnabled(!(state.stop && state.stop->requested()));
    progress_->setVisible(state.progressVisible);
    progress_->setRange(state.minimum, state.maximum);
    progress_->setValue(state.position);
}

// A long file name widens the window, up to most of the screen; a line that
// still does not fit loses its middle, and the whole text stays the label's
// accessible name.
void WaitWindowDialog::showMessage(const QString& text) {
    const QMargins m = layout()->contentsMargins();
    const QScreen* shownOn = screen();
    // On a screen 1920 pixels wide this gives 1728. A small screen, or none, still leaves kWidth.
    const int most =
        std::max(kWidth, shownOn ? shownOn->availableGeometry().width() * 9 / 10 : kWidth);
    const int room = most - m.left() - m.right();
    const QFontMetrics metrics = message_->fontMetrics();
    QStringList lines = text.split('\n');
    int widest = 0;
    for (QString& line : lines) {
        line = metrics.elidedText(line, Qt::ElideMiddle, room);
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    message_->setText(lines.join('\n'));
    message_->setAccessibleName(text);
    // Worked out afresh for each message, so the window also shrinks back when a shorter one
    // follows.
    setFixedSize(std::clamp(widest + m.left() + m.right(), kWidth, most), kHeight);
}

void WaitWindowDialog::finish() {
    // Set before accept(), so that a reject() arriving from now on neither emits cancelled() nor
    // requests a stop.
    finishing_ = true;
    QDialog::accept();
}

bool WaitWindowDialog::stoppable() const {
    return !state_.autoTune && state_.stop && !state_.stop->requested();
}

// A transfer with a stop object gets the request and its window stays open. The auto-tune form
// emits cancelled() and closes. When finishing, or with no stop object, the dialog just closes.
void WaitWindowDialog::reject() {
    if (!finishing_ && !state_.autoTune && state_.stop) {
        state_.stop->request();
        cancel_->setEnabled(false);
        return;
    }
    if (!finishing_ && state_.autoTune) emit cancelled();
    QDialog::reject();
}

// A dialog already deleted by its parent has left a null QPointer, and deleting null does nothing.
WaitWindowDialogs::~WaitWindowDialogs() {
    for (auto& [key, d] : dialogs_) delete d.data();
}

void WaitWindowDialogs::show(int key, const WaitWindowState& state, bool modal) {
    // Showing a key again replaces its dialog, so two never share one key.
    close(key);
    auto* d = new WaitWindowDialog(state, parent_);
    dialogs_[key] = d;
    QObject::connect(d, &WaitWindowDialog::cancelled, d, [this, key] {
        if (onCancel_) onCancel_(key);
    });
    d->setModal(modal);
    d->show();
}

void WaitWindowDialogs::update(int key, const WaitWindowState& state) {
    if (WaitWindowDialog* d = dialog(key)) d->reflect(state);
}

void WaitWindowDialogs::close(int key) {
    auto it = dialogs_.find(key);
    if (it == dialogs_.end()) return;
    if (WaitWindowDialog* d = it->second.data()) {  // null when the frame took it down
        d->finish();
        // close() can be reached from the dialog's own cancelled() signal, so the deletion waits
        // for the event loop.
        d->deleteLater();
    }
    dialogs_.erase(it);
}

bool WaitWindowDialogs::stoppableShown() const {
    return std::any_of(dialogs_.begin(), dialogs_.end(), [](const auto& entry) {
        return entry.second && entry.second->isVisible() && entry.second->stoppable();
    });
}

WaitWindowDialog* WaitWindowDialogs::dialog(int key) const {
    auto it = dialogs_.find(key);
    return it == dialogs_.end() ? nullptr : it->second.data();
}

}  // namespace rfv
