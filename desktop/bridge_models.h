#pragma once
// Model copies, core to window. The view's form, graph, menu and status line
// change on the core; each change crosses as a copy of what changed, and the
// window's own models, which the widgets are built on, take it in.
//
//   core thread                                 window thread
//   CoreModels: a copy of each change of  ──▶   WindowModels: the form, graph, menu and
//   the view's models; after each event         status the widgets are built on
//   the menu's enabled states, when they
//   changed
//   the acknowledgement of a user write   ──▶   a control or cursor the user is writing
//                                               keeps what the user wrote until the core
//                                               has it: older copies are skipped, the
//                                               acknowledgement brings the core's state
//   after a size event, where every       ──▶   the window follows its frame at once only
//   control stands: the layout the core         while the core's layout stays the large
//   chose                                       one, and takes the core's layout when it
//                                               comes: the choice is the core's alone
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/menu_model.h"
#include "app/status_model.h"
#include "display/graph_control.h"
#include "measure/form_layout.h"
#include "model/form_model.h"

namespace rfv {

class CoreEnd;
class CRFV520View;
class WindowEnd;
struct ViewContext;

// Where the core's form has its controls once it has handled a size event.
struct LayoutCopy {
    struct Placement {
        int id = 0;
        Rect rect;
        bool visible = true;
    };
    bool small = false;                 // the small layout
    int width = 0, height = 0;          // the client size laid out
    std::vector<Placement> placements;  // every control
};

// The window's half. Everything here runs on the window's thread.
class WindowModels {
public:
    explicit WindowModels(WindowEnd& end) : end_(end) {}
    WindowModels(const WindowModels&) = delete;
    WindowModels& operator=(const WindowModels&) = delete;

    // The core's models as they stood before their first change; the user's
    // writes into them go to the core from now on.
    void take(const FormModel& form, const GraphControl& graph, const MenuModel& menu,
              const StatusModel& status);

    FormModel& form() { return form_; }
    GraphControl& graph() { return graph_; }
    MenuModel& menu() { return menu_; }
    StatusModel& status() { return status_; }
    bool menuEnabled(int id) const { return menuEnabled_.count(id) != 0; }

    // A user write into the control, or a drag of the cursor, is on its way
    // to the core.
    void writeOnItsWay(int id) { ++controlsInFlight_[id]; }
    void dragOnItsWay(int cursor) { ++cursorsInFlight_[cursor]; }
    // The client area has a new size, on its way to the core.
    void followSize(int width, int height);

    // From the core.
    void applyControl(const ControlState& state);
    void acknowledgeControl(const ControlState& state);
    void applyPlot(int n, const GraphControl::Plot& plot);
    void applyAxis(int axis, const GraphControl::AxisState& state,
                   const GraphControl::XLabels& labels);
    void applyCursor(int n, const GraphControl::Cursor& cursor);
    void acknowledgeCursor(int n, const GraphControl::Cursor& cursor);
    void applyBackground(Colour c) { graph_.setBackgroundColour(c); }
    void applyMenuCheck(int id, bool on) { menu_.setChecked(id, on); }
    void applyMenuEnabled(std::set<int> ids) { menuEnabled_ = std::move(ids); }
    void applyStatus(StatusField field, StatusModel::Kind kind, std::string text) {
        status_.show(field, kind, std::move(text));
    }
    void applyLayout(const LayoutCopy& layout);

private:
    WindowEnd& end_;
    FormModel form_;
    GraphControl graph_;
    MenuModel menu_;
    StatusModel status_;
    std::set<int> menuEnabled_;
    // User writes on their way to the core: until the core has them, its
    // copies of that control or cursor are older than what the window shows.
    std::map<int, int> controlsInFlight_, cursorsInFlight_;
    // Sizes on their way to the core: until it has laid out the last one,
    // its copies place the controls for an older size.
    int sizesInFlight_ = 0;
    bool coreSmall_ = false;  // the layout the core last chose
    LastSize laidOut_;        // as the core's own
};

// The core's half. Everything here runs on the core's thread.
class CoreModels {
public:
    explicit CoreModels(CoreEnd& end) : end_(end) {}
    CoreModels(const CoreModels&) = delete;
    CoreModels& operator=(const CoreModels&) = delete;

    // Sends every change of the view's models from now on; detach() stops.
    void attach(ViewContext& ctx);
    void detach(ViewContext& ctx);

    // The core has recorded the user's write or drag: the window takes the
    // state it led to.
    void acknowledgeControl(const FormModel& form, int id);
    void acknowledgeCursor(const GraphControl& graph, int cursor);
    // The core has handled a size event: where every control stands now.
    void sendLayout(const FormModel& form, bool small, int width, int height);
    // The menu's enabled states follow the view's handlers: sent after each
    // event when they changed.
    void sendMenuStates(const CRFV520View& view);

private:
    CoreEnd& end_;
    std::set<int> menuEnabled_;
};

}  // namespace rfv
