#include "desktop/hard_copy_window.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cstring>

#include "desktop/qt_seams.h"
#include "desktop/window_pictures.h"

namespace rfv {

namespace {
struct MenuItem {
    const char* text;
    int id;
};
constexpr MenuItem kPopupItems[] = {
    {"Save(&S)...", HardCopySave},
    {"Default(&D)", HardCopyDefault},
    {"Close(&C)", HardCopyClose},
};
// Buttons 2, 3 and 1007 stay hidden; the popup menu does their work.
struct HiddenButton {
    const char* text;
    const char* name;
    int id;
};
constexpr HiddenButton kButtons[] = {
    {"&Close", "Close", HardCopyClose},
    {"&Save", "Save", HardCopySave},
    {"&Default", "Default", HardCopyDefault},
};
constexpr int kButtonIds[] = {2, 3, 1007};
}  // namespace

HardCopyWindowDialog::HardCopyWindowDialog(HardCopyDialog& rules, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      session_(rules.session()),
      waitText_(new QLabel("Please wiat...", this)),
      popup_(new QMenu("Hide menu", this)),
      sendTimer_(new QTimer(this)),
      receiveTimer_(new QTimer(this)) {
    setWindowTitle("Hard copy");
    setAccessibleName("Hard copy");
    waitText_->setObjectName("static1224");
    waitText_->setAccessibleName(waitText_->text());
    waitText_->setAlignment(Qt::AlignCenter);
    waitText_->setAutoFillBackground(true);
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        auto* b = new QPushButton(kButtons[i].text, this);
        b->setObjectName(QString("button%1").arg(kButtonIds[i]));
        b->setAccessibleName(kButtons[i].name);
        b->setAutoDefault(false);
        b->hide();
        const int id = kButtons[i].id;
        connect(b, &QPushButton::clicked, this, [this, id] { runCommand(id); });
    }
    for (const MenuItem& item : kPopupItems) {
        QAction* a = popup_->addAction(item.text);
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
    }

    connect(sendTimer_, &QTimer::timeout, this, [this] { session_.onSendTimer(); });
    connect(receiveTimer_, &QTimer::timeout, this, [this] { session_.onReceiveTimer(); });
    session_.setTimerHandler([this](int id, int ms) {
        QTimer* t = id == HardCopySession::SendTimer ? sendTimer_ : receiveTimer_;
        if (ms < 0)
            t->stop();
        else
            t->start(ms);
    });
    // Each new piece of the screen is drawn at once.
    session_.setChangedHandler([this] {
        reflect();
        repaint();
    });
    setClientSize(HardCopyDialog::kDefaultWidth, HardCopyDialog::kDefaultHeight);
    reflect();
}

HardCopyWindowDialog::~HardCopyWindowDialog() {
    session_.setTimerHandler({});
    session_.setChangedHandler({});
}

void HardCopyWindowDialog::reflect() {
    waitText_->setVisible(session_.waitTextShown());
}

QImage HardCopyWindowDialog::picture() const {
    const HardCopyImage& image = session_.image();
    QImage mono(HardCopyImage::kWidth, HardCopyImage::kHeight, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < HardCopyImage::kHeight; ++y)
        std::memcpy(mono.scanLine(y), image.rowFromTop(y).data(), kScreenRowBytes);
    return mono;
}

void HardCopyWindowDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Plain copy of the pixels, stretched: no smoothing between them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture());
}

void HardCopyWindowDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize text = waitText_->sizeHint() + QSize(16, 8);
    waitText_->setGeometry((width() - text.width()) / 2, (height() - text.height()) / 2,
                           text.width(), text.height());
    update();
}

void HardCopyWindowDialog::contextMenuEvent(QContextMenuEvent* event) {
    popup_->exec(event->globalPos());
}

void HardCopyWindowDialog::runCommand(int id) {
    rules_.onCommand(id, *this);
}

std::optional<Image24> HardCopyWindowDialog::renderClientArea() {
    repaint();
    return renderWidget(this);
}

void HardCopyWindowDialog::setClientSize(int width, int height) {
    resize(width, height);
    repaint();
}

void HardCopyWindowDialog::endDialog() {
    accept();
}

void QtDialogs::hardCopy(HardCopyDialog& dialog) {
    HardCopyWindowDialog window(dialog, parent_);
    window.exec();
}

}  // namespace rfv
