#pragma once
// The main frame: title, main menu 128 with its accelerators, and the form
// as the central widget. Closing it runs the view's destroy path once.
#include <QMainWindow>
#include <functional>
#include <map>

#include "app/menu_model.h"
#include "desktop/view_events.h"
#include "display/graph_control.h"
#include "model/form_model.h"

class QAction;
class QMenu;

namespace rfv {

class FormWidget;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 360;
    static constexpr int kMinimumHeight = 255;

    CMainFrame(FormModel& form, GraphControl& graph, MenuModel& menu, ViewEvents& events,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    FormWidget* form() const { return form_; }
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

private:
    void buildMenu();
    void refreshEnabled(QMenu* menu);

    MenuModel& menu_;
    ViewEvents& events_;
    FormWidget* form_ = nullptr;
    std::map<int, QAction*> actions_;
    std::function<void()> onClose_;
    std::function<bool()> mayClose_;
    bool closed_ = false;
};

}  // namespace rfv
