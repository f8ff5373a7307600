#include "desktop/wait_window_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace rfv {

namespace {
QString latin(const std::string& s) {
    QString text = QString::fromLatin1(s.data(), qsizetype(s.size()));
    text.remove('\r');
    return text;
}
}  // namespace

WaitWindowDialog::WaitWindowDialog(WaitWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
    setFont(QFont("Times New Roman", 11));
    // 160 x 60 dialog units at this font.
    setFixedSize(300, 130);
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setAccessibleName("Message");
    progress_ = new QProgressBar(this);
    progress_->setAccessibleName("Progress");
    progress_->setTextVisible(false);  // the message says what is being done
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setAutoDefault(false);
    layout->addWidget(message_, 1);
    layout->addWidget(progress_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    message_->hide();
    progress_->hide();
    cancel_->hide();
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &WaitWindowDialog::onTick);
    connect(cancel_, &QPushButton::clicked, this, &WaitWindowDialog::reject);
    // A blocking wait follows some changes: paint them first.
    window_.setChangedHandler([this] {
        reflect();
        repaint();
    });
}

WaitWindowDialog::~WaitWindowDialog() {
    window_.setChangedHandler({});
}

void WaitWindowDialog::reflect() {
    const bool autoTune = window_.form() == WaitWindow::Form::AutoTune;
    setWindowTitle(window_.caption().empty() ? QString("RFV520") : latin(window_.caption()));
    message_->setText(latin(window_.message()));
    message_->setVisible(true);
    cancel_->setVisible(autoTune && window_.cancelVisible());
    progress_->setVisible(window_.progressVisible());
    progress_->setRange(window_.progressMinimum(), window_.progressMaximum());
    progress_->setValue(window_.progressPosition());
}

void WaitWindowDialog::runModal() {
    window_.open();
    if (window_.form() != WaitWindow::Form::AutoTune) return;
    reflect();
    timer_->start(WaitWindow::kTickMs);
    exec();
    timer_->stop();
}

void WaitWindowDialog::showModeless() {
    window_.open();
    reflect();
    setModal(false);
    show();
    repaint();
}

void WaitWindowDialog::onTick() {
    window_.tick();
    reflect();
    if (window_.result() != WaitWindow::Result::Open) {
        timer_->stop();
        accept();
    }
}

void WaitWindowDialog::reject() {
    if (window_.form() == WaitWindow::Form::AutoTune &&
        window_.result() == WaitWindow::Result::Open)
        window_.cancel();
    timer_->stop();
    QDialog::reject();
}

}  // namespace rfv
