#pragma once
// The main frame: title, main menu 128 with its accelerators, and the form
// as the central widget. Closing it runs the view's destroy path once.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>

#include "app/menu_model.h"
#include "app/status_model.h"
#include "desktop/view_events.h"
#include "display/graph_control.h"
#include "model/form_model.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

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
    // Runs a menu command as a click on it would.
    void runCommand(int id);
    // Shows what the status says of the line at the right of the menu bar,
    // where it takes no room from the form; a note fades after a while.
    void reflectStatus(StatusModel& status);
    QLabel* statusLabel() const { return statusLabel_; }
    static constexpr int kNoteShownMs = 10000;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void refreshEnabled(QMenu* menu);
    void placeStatus();

    MenuModel& menu_;
    ViewEvents& events_;
    FormWidget* form_ = nullptr;
    std::map<int, QAction*> actions_;
    std::function<void()> onClose_;
    bool closed_ = false;
    StatusModel* status_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QString statusText_;  // whole, where the label may show it cut short
    QTimer* noteFade_ = nullptr;
};

}  // namespace rfv
