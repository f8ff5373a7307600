/*
 * Presents a one-bit screen image stretched over a dialog's client area and routes the popup menu,
 * the hidden buttons and, in one mode, Escape into a single command function. Built with a
 * HardCopyDialog, the window lends its two timers to that object's session, which in turn tells it
 * when to fetch the image again. Built with a callback, it has no session: pictures arrive through
 * showPicture() and commands leave through the callback. Accessibility classes describe the
 * picture and the open menu to screen readers.
 */
#include "desktop/hard_copy_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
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
// Paired with kButtons by index and used in object names: Close becomes "button2", Save "button3"
// and Default "button1007". Both arrays must keep the same order and length.
constexpr int kButtonIds[] = {2, 3, 1007};

// The window with its popup menu among its children while the menu is on
// screen: a popup is no child of any window to Qt, so a screen reader
// walking the window's tree would not find it.
class HardCopyWindowAccessible final : public QAccessibleWidget {
public:
    explicit HardCopyWindowAccessible(HardCopyWindowDialog* window)
        : QAccessibleWidget(window, QAccessible::Dialog) {}

    // The open menu takes the index just past Qt's own children: with five of those the count is
    // six and the menu is child 5. child() and indexOfChild() must follow the same numbering.
    int childCount() const override {
        return QAccessibleWidget::childCount() + (menuShown() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (menuShown() && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(menu());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (menuShown() && child && child->object() == menu())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QMenu* menu() const { return static_cast<HardCopyWindowDialog*>(widget())->popupMenu(); }
    bool menuShown() const { return menu() && menu()->isVisible(); }
};

// Qt asks by class name, so each cast relies on the comparison before it. A null result leaves the
// object to Qt's other accessibility factories.
QAccessibleInterface* hardCopyAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(HardCopyPicture::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1String(HardCopyWindowDialog::staticMetaObject.className()))
        return new HardCopyWindowAccessible(static_cast<HardCopyWindowDialog*>(object));
    return nullptr;
}
}  // namespace

HardCopyPicture::HardCopyPicture(QWidget* parent) : QWidget(parent) {
    // The function-local static installs the factory once, with the first picture. The window's
    // constructor creates a picture, so the factory is in place before the window can be shown.
    static const bool accessible = (QAccessible::installFactory(hardCopyAccessible), true);
    (void)accessible;
    setObjectName("picture");
    // Focused, it is what a screen reader meets first; the keys of the menu
    // reach the window through it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(
        QString::fromLatin1(kHardCopyPictureName.data(), qsizetype(kHardCopyPictureName.size())));
    // Gives the picture a description even before an image arrives.
    setImage(image_);
}

void HardCopyPicture::setImage(const HardCopyImage& image) {
    image_ = image;
    // Setting a description notifies accessibility clients, so an image whose text is unchanged
    // sets none.
    const QString description = QString::fromStdString(hardCopyPictureDescription(image_));
    if (accessibleDescription() != description) setAccessibleDescription(description);
    update();
}

// Bit 0 maps to white and bit 1 to black. A new QImage holds uninitialised pixels, so the rows
// copied must cover its full width and height, and kScreenRowBytes must fit within a scan line.
QImage HardCopyPicture::picture() const {
    QImage mono(HardCopyImage::kWidth, HardCopyImage::kHeight, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < HardCopyImage::kHeight; ++y)
        std::memcpy(mono.scanLine(y), image_.rowFromTop(y).data(), kScreenRowBytes);
    return mono;
}

void HardCopyPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Plain copy of the pixels, stretched: no smoothing between them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture());
}

HardCopyWindowDialog::HardCopyWindowDialog(QWidget* parent)
    : QDialog(parent),
      picture_(new HardCopyPicture(this)),
      waitText_(new QLabel("Please wiat...", this)),
      popup_(new QMenu("Hide menu", this)),
      sendTimer_(new QTimer(this)),
      receiveTimer_(new QTimer(this)) {
    setWindowTitle("Hard copy");
    setAccessibleName("Hard copy");
    waitText_->setObjectName("static1224");
    waitText_->setAccessibleName(waitText_->text());
    waitText_->setAlignment(Qt::AlignCenter);
    // The label lies over the picture; its own background keeps the text readable.
    waitText_->setAutoFillBackground(true);
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        auto* b = new QPushButton(kButtons[i].text, this);
        b->setObjectName(QString("button%1").arg(kButtonIds[i]));
        b->setAccessibleName(kButtons[i].name);
        // Keeps a hidden button from becoming the dialog's default, the one Enter presses.
        b->setAutoDefault(false);
        b->hide();
        const int id = kButtons[i].id;
        connect(b, &QPushButton::clicked, this, [this, id] { runCommand(id); });
    }
    popup_->setAccessibleName(popup_->title());
    for (const MenuItem& item : kPopupItems) {
        QAction* a = popup_->addAction(item.text);
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
    }

    setClientSize(HardCopyDialog::kDefaultWidth, HardCopyDialog::kDefaultHeight);
}

// Keeps pointers to the rules and their session, so both must outlive the window.
HardCopyWindowDialog::HardCopyWindowDialog(HardCopyDialog& rules, QWidget* parent)
    : HardCopyWindowDialog(parent) {
    rules_ = &rules;
    session_ = &rules.session();
    connect(sendTimer_, &QTimer::timeout, this, [this] { session_->onSendTimer(); });
    connect(receiveTimer_, &QTimer::timeout, this, [this] { session_->onReceiveTimer(); });
    // A negative interval stops the timer; any other starts it or restarts it if running. The
    // timers repeat, so 50 fires about every 50 ms until the session passes, say, -1.
    session_->setTimerHandler([this](int id, int ms) {
        QTimer* t = id == HardCopySession::SendTimer ? sendTimer_ : receiveTimer_;
        if (ms < 0)
            t->stop();
        else
            t->start(ms);
    });
    // Each new piece of the screen is drawn at once.
    session_->setChangedHandler([this] {
        reflect();
        // The update() inside setImage() only queues a paint; repaint() finishes it before the
        // session continues.
        repaint();
    });
    reflect();
}

HardCopyWindowDialog::HardCopyWindowDialog(std::function<void(int)> onCommand, QWidget* parent)
    : HardCopyWindowDialog(parent) {
    onCommand_ = std::move(onCommand);
}

// The handlers capture this window, so they are removed before the session could call into a
// destroyed object.
HardCopyWindowDialog::~HardCopyWindowDialog() {
    if (session_) {
        session_->setTimerHandler({});
        session_->setChangedHandler({});
    }
}

void HardCopyWindowDialog::reflect() {
    if (session_) showPicture(session_->image(), session_->waitTextShown());
}

void HardCopyWindowDialog::showPicture(const HardCopyImage& image, bool waitText) {
    picture_->setImage(image);
    waitText_->setVisible(waitText);
}

void HardCopyWindowDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    picture_->setGeometry(rect());
    // The label gets 16 by 8 pixels of padding and is centred: a 100-pixel text in a 640-pixel
    // window is 116 wide and starts at x = 262.
    const QSize text = waitText_->sizeHint() + QSize(16, 8);
    waitText_->setGeometry((width() - text.width()) / 2, (height() - text.height()) / 2,
                           text.width(), text.height());
    update();
}

void HardCopyWindowDialog::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu opens over the middle of the picture.
    popup_->exec(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                             : mapToGlobal(rect().center()));
}

void HardCopyWindowDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // Built as a keyboard event so that contextMenuEvent() chooses the centre instead of a
        // mouse position.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(),
                               mapToGlobal(rect().center()));
        contextMenuEvent(&menu);
        return;
    }
    QDialog::keyPressEvent(event);
}

// The rules take precedence and receive the window to act on; with neither rules nor callback the
// command is dropped.
void HardCopyWindowDialog::runCommand(int id) {
    if (rules_)
        rules_->onCommand(id, *this);
    else if (onCommand_)
        onCommand_(id);
}

// Escape and the close box end the window as Close does.
void HardCopyWindowDialog::reject() {
    // Without rules, the callback gets a Close command and the window stays open until endDialog()
    // is called. With rules, or once ended, the dialog closes directly and sends no command.
    if (!rules_ && !ended_) {
        runCommand(HardCopyClose);
        return;
    }
    QDialog::reject();
}

std::optional<Image24> HardCopyWindowDialog::renderClientArea() {
    // Paints pending changes first, so the capture shows the current picture.
    repaint();
    return renderWidget(this);
}

void HardCopyWindowDialog::setClientSize(int width, int height) {
    resize(width, height);
    repaint();
}

void HardCopyWindowDialog::endDialog() {
    // Set before accept(), so a reject() arriving afterwards does not send Close again.
    ended_ = true;
    accept();
}

// Blocks until the window ends. The window is a local, so its handlers are off the session before
// this returns.
void QtDialogs::hardCopy(HardCopyDialog& dialog) {
    HardCopyWindowDialog window(dialog, parent_);
    window.exec();
}

}  // namespace rfv
