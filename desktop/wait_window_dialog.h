#pragma once
// The wait window on screen: it shows what the WaitWindow holds and drives
// its 500 ms tick while the auto-tune form runs.
#include <QDialog>

#include "link/wait_window.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace rfv {

class WaitWindowDialog final : public QDialog {
    Q_OBJECT
public:
    WaitWindowDialog(WaitWindow& window, QWidget* parent);
    ~WaitWindowDialog() override;

    // Opens the window and, in the auto-tune form, runs it until it ends.
    void runModal();
    // Shows the progress form without blocking; its owner updates and closes it.
    void showModeless();
    // Copies caption, message and progress from the window.
    void reflect();

    QLabel* messageLabel() const { return message_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void reject() override;  // Escape and the window's close box cancel too

private:
    void onTick();

    WaitWindow& window_;
    QLabel* message_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QTimer* timer_;
};

}  // namespace rfv
