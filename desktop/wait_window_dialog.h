#pragma once
// The wait window on screen. It shows the state it is given and reports the
// user's Cancel; the rules (the ticks, the result) run wherever the window's
// owner runs them (wait_window_driver.h).
#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>

#include "link/wait_window.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace rfv {

class WaitWindowDialog final : public QDialog {
    Q_OBJECT
public:
    WaitWindowDialog(const WaitWindowState& state, QWidget* parent);

    void reflect(const WaitWindowState& state);
    // Closes it as its owner does, without a Cancel.
    void finish();

    QLabel* messageLabel() const { return message_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }

    // A transfer's progress form whose Cancel has not been pressed yet.
    bool stoppable() const;

signals:
    // Cancel, Escape or the close box in the auto-tune form. In a transfer's
    // progress form they ask the transfer to stop after the memory in
    // progress (straight from this thread, as the core is busy with it); the
    // window stays until its owner closes it.
    void cancelled();

protected:
    void reject() override;

private:
    void showMessage(const QString& text);

    WaitWindowState state_;
    QLabel* message_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    bool finishing_ = false;
};

// Shows, by key, the wait windows that run their rules on some thread.
class WaitWindowDisplay {
public:
    virtual ~WaitWindowDisplay() = default;
    // modal: the auto-tune form, which blocks the main window until it closes.
    virtual void show(int key, const WaitWindowState& state, bool modal) = 0;
    virtual void update(int key, const WaitWindowState& state) = 0;
    virtual void close(int key) = 0;
};

// The dialogs on the window's thread.
class WaitWindowDialogs final : public WaitWindowDisplay {
public:
    // onCancel(key) runs when the user cancels a window.
    explicit WaitWindowDialogs(std::function<void(int key)> onCancel)
        : onCancel_(std::move(onCancel)) {}
    ~WaitWindowDialogs() override;
    void setParent(QWidget* parent) { parent_ = parent; }
    void show(int key, const WaitWindowState& state, bool modal) override;
    void update(int key, const WaitWindowState& state) override;
    void close(int key) override;
    WaitWindowDialog* dialog(int key) const;
    // Whether a transfer runs that its Cancel would stop.
    bool stoppableShown() const;

private:
    QWidget* parent_ = nullptr;
    std::function<void(int)> onCancel_;
    std::map<int, QPointer<WaitWindowDialog>> dialogs_;
};

}  // namespace rfv
