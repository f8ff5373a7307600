#pragma once
// The main form's controls by resource id. The core reads and writes this
// model; the desktop only reflects it into widgets and reports user actions
// back as events. A change made here never comes back as a user event.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"

namespace rfv {

enum class ControlKind {
    Edit,  // entry edit, committed with Enter
    ReadOnlyEdit,
    List,  // drop-down list
    CheckBox,
    Radio,
    Button,
    StaticText,
    GroupBox,
    Frame,
    ScrollBar,  // horizontal or vertical by its placement
    UpDown,
    Progress,
    Graph,
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

struct ControlState {
    int id = 0;
    ControlKind kind = ControlKind::StaticText;
    std::string text;
    std::string accessibleName;
    std::string accessibleDescription;
    bool enabled = true;
    bool visible = true;
    int checked = 0;
    std::vector<std::string> items;
    int selected = -1;
    bool hasTextColour = false;
    Colour textColour = 0;
    Rect rect;
    int minimum = 0, maximum = 100, position = 0;  // scroll bar, up-down, progress
    int page = 0;  // scroll bar: the part of the range one view shows; 0 for none
    bool vertical = false;
    // An edit's text is the user's entry, not yet taken up by the program.
    bool userEntry = false;
    bool operator==(const ControlState&) const = default;
};

// What changed, so a reflecting widget updates only that.
enum class ControlChange {
    Text,
    Enabled,
    Visible,
    Checked,
    Items,
    Selection,
    Colour,
    Rect,
    Range,
    AccessibleName,  // the accessible name or description
};

class FormModel {
public:
    using Listener = std::function<void(int id, ControlChange)>;

    ControlState& add(int id, ControlKind kind, std::string_view text = {},
                      std::string_view accessibleName = {});
    bool has(int id) const { return controls_.count(id) != 0; }
    const ControlState* find(int id) const;
    const std::map<int, ControlState>& controls() const { return controls_; }
    // The ids in the order they were added: the form's reading order.
    const std::vector<int>& order() const { return order_; }

    void setListener(Listener l) { listener_ = std::move(l); }
    // Told of every user write (the user* calls below), after it is recorded.
    void setUserListener(Listener l) { userListener_ = std::move(l); }

    // Every accessor tolerates an unknown id (no effect, neutral result).
    // A text replaces the user's entry, except in a refresh (below).
    void setText(int id, std::string_view text);

    // While the live trace refreshes the form, the edits holding an entry of
    // the user's keep it: typing is not overwritten under the user's hands,
    // and Enter sends what was typed. Scopes nest.
    class Refresh {
    public:
        explicit Refresh(FormModel& form) : form_(form) { ++form_.refreshing_; }
        ~Refresh() { --form_.refreshing_; }
        Refresh(const Refresh&) = delete;
        Refresh& operator=(const Refresh&) = delete;

    private:
        FormModel& form_;
    };
    // The program's text of `id` becomes the user's entry (a value stepped
    // with an up-down button, sent on Enter).
    void holdAsEntry(int id);
    std::string text(int id) const;
    // A static text that shows something else than its caption says so. A
    // name set here holds against nameAfter's rule until it is set back to
    // what the rule gives for the caption's text.
    void setAccessibleName(int id, std::string_view name);
    std::string accessibleName(int id) const;
    void setEnabled(int id, bool on);
    bool enabled(int id) const;
    void setVisible(int id, bool on);
    bool visible(int id) const;
    void setChecked(int id, int state);
    int checked(int id) const;
    void setTextColour(int id, Colour c);
    void clearTextColour(int id);  // back to the default colour
    void setRect(int id, Rect r);
    Rect rect(int id) const;
    void setRange(int id, int minimum, int maximum);
    void setPosition(int id, int pos);
    // A scroll bar with a page reaches maximum - page + 1 at its far end.
    void setPage(int id, int page);
    int position(int id) const;

    // Lists.
    void clearItems(int id);
    int addItem(int id, std::string_view item);
    void insertItem(int id, int pos, std::string_view item);
    void removeItem(int id, int pos);
    // Position of an item (letter case ignored), or -1.
    int findItem(int id, std::string_view item) const;
    int itemCount(int id) const;
    std::string item(int id, int pos) const;
    void select(int id, int pos);  // -1 selects nothing; out of range selects nothing
    int selected(int id) const;

    // From now on the accessible name of `id` is the text of `caption` between
    // prefix and suffix, whenever that text changes (caption may be id itself).
    void nameAfter(int id, int caption, std::string_view prefix = {}, std::string_view suffix = {});
    void setAccessibleDescription(int id, std::string_view text);
    std::string accessibleDescription(int id) const;
    // The control whose text names `id` (0 when none); the control itself
    // when it is named by its own text.
    int namedAfter(int id) const;

    // Takes a control's whole state, as a copy of another model kept in step
    // does; every aspect that differs is notified. An unknown id is ignored.
    void replace(const ControlState& state);

    // A user action recorded in the model before its handler runs; it does not
    // notify the listener (the widget already shows it).
    void userText(int id, std::string_view text);
    void userSelect(int id, int pos);
    void userChecked(int id, int state);
    void userPosition(int id, int pos);

private:
    ControlState* get(int id);
    void notify(int id, ControlChange what);
    void userWrote(int id, ControlChange what);
    // The names that follow caption's text; oldText is the text it had.
    void renameAfter(int caption, const std::string* oldText = nullptr);

    struct NameRule {
        int id;
        std::string prefix, suffix;
    };
    std::map<int, ControlState> controls_;
    std::vector<int> order_;
    std::multimap<int, NameRule> nameRules_;  // by caption
    int refreshing_ = 0;
    Listener listener_;
    Listener userListener_;
};

}  // namespace rfv
