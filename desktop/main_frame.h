#pragma once
// The main frame: title, main menu 128 with its accelerators, the form as the
// central widget and the status line under it. Closing it runs the view's
// destroy path once.
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>

#include "app/menu_model.h"
#include "app/status_model.h"
#include "desktop/view_events.h"
#include "display/graph_control.h"
#include "model/form_model.h"

class QAction;
class QLabel;
class QTimer;
class QMenu;

namespace rfv {

class FormWidget;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The smallest frame; the status line adds its height to it, as it does
    // to every placement, so the form keeps the client area it is given.
    static constexpr int kMinimumWidth = 360;
    static constexpr int kMinimumHeight = 255;

    CMainFrame(FormModel& form, GraphControl& graph, MenuModel& menu, ViewEvents& events,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    FormWidget* form() const { return form_; }
    // The status line shows the fields of `status` from now on.
    void showStatus(StatusModel& status);
    QLabel* statusField(StatusField field) const;
    // How long a note stays on the status line.
    static constexpr int kNoteShownMs = 10000;
    QAction* action(int id) const;
    // Runs when the window closes, before it goes away (the view's destroy).
    void setCloseHandler(std::function<void()> h) { onClose_ = std::move(h); }
    // Asked when the user closes the window (the close box, Exit); false
    // keeps it open. A close by the program (a termination signal) asks nothing.
    void setCloseQuestion(std::function<bool()> q) { mayClose_ = std::move(q); }
    // Runs a menu command as a click on it would.
    void runCommand(int id);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildStatusLine();
    void refreshEnabled(QMenu* menu);

    void statusChanged(StatusField field);
    void shareStatusLine();

    MenuModel& menu_;
    ViewEvents& events_;
    StatusModel* status_ = nullptr;
    FormWidget* form_ = nullptr;
    std::array<QLabel*, kStatusFields> statusFields_{};
    std::array<QTimer*, kStatusFields> noteFades_{};
    // The size the start placement gave, until the window manager has told
    // the frame's decorations; empty after that.
    QSize startSize_;
    std::map<int, QAction*> actions_;
    std::function<void()> onClose_;
    std::function<bool()> mayClose_;
    bool closed_ = false;
};

}  // namespace rfv
