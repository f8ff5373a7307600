#pragma once
// Dialog 152 "Hard copy" on screen: the analyzer's picture stretched over the
// resizable client area, "Please wiat..." in the middle while the transfer
// runs, and the popup menu on the right mouse button. Its two timers drive
// the session; everything else is the session's and the dialog rules'.
#include <QDialog>

#include "app/hard_copy_dialog.h"

class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace rfv {

class HardCopyWindowDialog final : public QDialog, public HardCopyWindow {
    Q_OBJECT
public:
    HardCopyWindowDialog(HardCopyDialog& rules, QWidget* parent = nullptr);
    ~HardCopyWindowDialog() override;

    QLabel* waitText() const { return waitText_; }
    // The popup menu as the right mouse button shows it.
    QMenu* popupMenu() const { return popup_; }
    // The picture at 352 x 250, one bit a pixel, as it is painted.
    QImage picture() const;

    std::optional<Image24> renderClientArea() override;
    void setClientSize(int width, int height) override;
    void endDialog() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void reflect();
    void runCommand(int id);

    HardCopyDialog& rules_;
    HardCopySession& session_;
    QLabel* waitText_;
    QMenu* popup_;
    // The session's timers 10 and 20: the one place that ticks it.
    QTimer* sendTimer_;
    QTimer* receiveTimer_;
};

}  // namespace rfv
