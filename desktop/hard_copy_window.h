#pragma once
// Dialog 152 "Hard copy" on screen: the analyzer's picture stretched over the
// resizable client area, "Please wiat..." in the middle while the transfer
// runs, and the popup menu on the right mouse button, the Menu key and
// Shift+F10; a screen reader finds the menu in the window. On the rules' own
// thread its two timers drive the session; as a display it shows the
// pictures it is sent and hands its commands on.
#include <QDialog>
#include <functional>

#include "app/hard_copy_dialog.h"

class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace rfv {

// The picture over the whole client area: a graphic a screen reader names
// and describes by how much of the screen has come.
class HardCopyPicture final : public QWidget {
    Q_OBJECT
public:
    explicit HardCopyPicture(QWidget* parent);

    void setImage(const HardCopyImage& image);
    // The picture at 352 x 250, one bit a pixel, as it is painted.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HardCopyImage image_;
};

class HardCopyWindowDialog final : public QDialog, public HardCopyWindow {
    Q_OBJECT
public:
    // On the rules' thread: the window runs the session's timers itself.
    HardCopyWindowDialog(HardCopyDialog& rules, QWidget* parent = nullptr);
    // A display of rules that run elsewhere: it shows what show() gives it,
    // and its commands (the popup menu; Close also for Escape and the close
    // box) go to onCommand.
    HardCopyWindowDialog(std::function<void(int id)> onCommand, QWidget* parent = nullptr);
    ~HardCopyWindowDialog() override;

    void showPicture(const HardCopyImage& image, bool waitText);

    QLabel* waitText() const { return waitText_; }
    HardCopyPicture* pictureWidget() const { return picture_; }
    // The popup menu as the right mouse button, the Menu key and Shift+F10
    // show it.
    QMenu* popupMenu() const { return popup_; }
    QImage picture() const { return picture_->picture(); }

    std::optional<Image24> renderClientArea() override;
    void setClientSize(int width, int height) override;
    void endDialog() override;

    // Escape and the close box: as Close, when the rules run elsewhere.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit HardCopyWindowDialog(QWidget* parent);
    void reflect();
    void runCommand(int id);

    HardCopyDialog* rules_ = nullptr;
    HardCopySession* session_ = nullptr;
    std::function<void(int)> onCommand_;
    bool ended_ = false;
    HardCopyPicture* picture_;
    QLabel* waitText_;
    QMenu* popup_;
    // The session's timers 10 and 20: the one place that ticks it.
    QTimer* sendTimer_;
    QTimer* receiveTimer_;
};

}  // namespace rfv
