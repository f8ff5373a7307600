/*
 * Stores control states in a map keyed by id and tells one of two listeners what was written. The
 * program's setters look the control up with get, store the value, usually only when it differs,
 * and then call notify; the user* methods store without comparing and call userWrote instead. A
 * control has to be added before a write to its id has an effect. Text changes made through
 * setText also pass to renameAfter, which carries them into the accessible names that nameRules_
 * ties to that text.
 */
#include "model/form_model.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace rfv {

namespace {
// The size test comes first because std::equal takes the second range to be as long as the first;
// the casts matter because std::toupper is undefined for a negative char.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}
}  // namespace

ControlState& FormModel::add(int id, ControlKind kind, std::string_view text,
                             std::string_view accessibleName) {
    // Tested before operator[] creates the entry, so an id added again keeps its first place in
    // order_. Such a repeat overwrites kind, text and name, leaves the other fields alone and
    // notifies nobody.
    if (!controls_.count(id)) order_.push_back(id);
    ControlState& c = controls_[id];
    c.id = id;
    c.kind = kind;
    c.text = std::string(text);
    c.accessibleName = std::string(accessibleName.empty() ? text : accessibleName);
    return c;
}

const ControlState* FormModel::find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

ControlState* FormModel::get(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

// Runs inside the setter, after the value is stored, so a listener that reads the model sees the
// new state.
void FormModel::notify(int id, ControlChange what) {
    if (listener_) listener_(id, what);
}

// A user's entry outranks the program only while a Refresh is alive: the call then returns with
// text and flag untouched. Otherwise the flag falls even when the text is equal, which ends the
// entry without a notice.
void FormModel::setText(int id, std::string_view text) {
    auto* c = get(id);
    if (!c) return;
    if (c->userEntry) {
        if (refreshing_ > 0) return;
        c->userEntry = false;
    }
    if (c->text != text) {
        const std::string old = std::exchange(c->text, std::string(text));
        notify(id, ControlChange::Text);
        renameAfter(id, &old);
    }
}
// Sends no notice, since the text stays the same. The flag lasts until a setText outside a
// refresh, or until replace brings another value.
void FormModel::holdAsEntry(int id) {
    if (auto* c = get(id)) c->userEntry = true;
}
std::string FormModel::text(int id) const {
    auto* c = find(id);
    return c ? c->text : std::string();
}
void FormModel::setAccessibleName(int id, std::string_view name) {
    if (auto* c = get(id); c && c->accessibleName != name) {
        c->accessibleName = std::string(name);
        notify(id, ControlChange::AccessibleName);
    }
}
std::string FormModel::accessibleName(int id) const {
    auto* c = find(id);
    return c ? c->accessibleName : std::string();
}
void FormModel::setEnabled(int id, bool on) {
    if (auto* c = get(id); c && c->enabled != on) {
        c->enabled = on;
        notify(id, ControlChange::Enabled);
    }
}
bool FormModel::enabled(int id) const {
    auto* c = find(id);
    return c && c->enabled;
}
void FormModel::setVisible(int id, bool on) {
    if (auto* c = get(id); c && c->visible != on) {
        c->visible = on;
        notify(id, ControlChange::Visible);
    }
}
bool FormModel::visible(int id) const {
    auto* c = find(id);
    return c && c->visible;
}
void FormModel::setChecked(int id, int state) {
    if (auto* c = get(id); c && c->checked != state) {
        c->checked = state;
        notify(id, ControlChange::Checked);
    }
}
int FormModel::checked(int id) const {
    auto* c = find(id);
    return c ? c->checked : 0;
}
void FormModel::setTextColour(int id, Colour colour) {
    // Having no colour is a state of its own: colour 0 set on a new control is a change, although
    // textColour already starts at 0.
    if (auto* c = get(id); c && (!c->hasTextColour || c->textColour != colour)) {
        c->hasTextColour = true;
        c->textColour = colour;
        notify(id, ControlChange::Colour);
    }
}
void FormModel::clearTextColour(int id) {
    if (auto* c = get(id); c && c->hasTextColour) {
        c->hasTextColour = false;
        notify(id, ControlChange::Colour);
    }
}
void FormModel::setRect(int id, Rect r) {
    if (auto* c = get(id); c && c->rect != r) {
        c->rect = r;
        notify(id, ControlChange::Rect);
    }
}
Rect FormModel::rect(int id) const {
    auto* c = find(id);
    return c ? c->rect : Rect{};
}
void FormModel::setRange(int id, int minimum, int maximum) {
    if (auto* c = get(id)) {
        c->minimum = minimum;
        c->maximum = maximum;
        notify(id, ControlChange::Range);
    }
}
void FormModel::setPosition(int id, int pos) {
    if (auto* c = get(id); c && c->position != pos) {
        c->position = pos;
        notify(id, ControlChange::Range);
    }
}
void FormModel::setPage(int id, int page) {
    if (auto* c = get(id); c && c->page != page) {
        c->page = page;
        notify(id, ControlChange::Range);
    }
}
int FormModel::position(int id) const {
    auto* c = find(id);
    return c ? c->position : 0;
}

void FormModel::clearItems(int id) {
    if (auto* c = get(id)) {
        c->items.clear();
        // The old index would point into a list that is gone. Only Items is notified, so that
        // notice covers the lost selection too.
        c->selected = -1;
        notify(id, ControlChange::Items);
    }
}
int FormModel::addItem(int id, std::string_view item) {
    auto* c = get(id);
    if (!c) return -1;
    c->items.emplace_back(item);
    notify(id, ControlChange::Items);
    return static_cast<int>(c->items.size()) - 1;
}
void FormModel::insertItem(int id, int pos, std::string_view item) {
    auto* c = get(id);
    if (!c) return;
    if (pos < 0 || pos > static_cast<int>(c->items.size())) pos = static_cast<int>(c->items.size());
    c->items.insert(c->items.begin() + pos, std::string(item));
    // Keeps the same item selected: with 2 selected, an insert at 1 or 2 makes it 3. No selection
    // is -1, below any pos here, and stays.
    if (c->selected >= pos) ++c->selected;
    notify(id, ControlChange::Items);
}
void FormModel::removeItem(int id, int pos) {
    auto* c = get(id);
    if (!c || pos < 0 || pos >= static_cast<int>(c->items.size())) return;
    c->items.erase(c->items.begin() + pos);
    // The selection follows its item: with 3 selected, removing 1 makes it 2, and removing 3
    // selects nothing.
    if (c->selected == pos)
        c->selected = -1;
    else if (c->selected > pos)
        --c->selected;
    notify(id, ControlChange::Items);
}
int FormModel::findItem(int id, std::string_view item) const {
    auto* c = find(id);
    if (!c) return -1;
    for (std::size_t i = 0; i < c->items.size(); ++i)
        if (equalNoCase(c->items[i], item)) return static_cast<int>(i);
    return -1;
}
int FormModel::itemCount(int id) const {
    auto* c = find(id);
    return c ? static_cast<int>(c->items.size()) : 0;
}
std::string FormModel::item(int id, int pos) const {
    auto* c = find(id);
    if (!c || pos < 0 || pos >= static_cast<int>(c->items.size())) return {};
    return c->items[static_cast<std::size_t>(pos)];
}
void FormModel::select(int id, int pos) {
    auto* c = get(id);
    if (!c) return;
    // Mapped before the comparison, so an out-of-range position sends no notice when nothing was
    // selected anyway.
    if (pos < 0 || pos >= static_cast<int>(c->items.size())) pos = -1;
    if (c->selected != pos) {
        c->selected = pos;
        notify(id, ControlChange::Selection);
    }
}
int FormModel::selected(int id) const {
    auto* c = find(id);
    return c ? c->selected : -1;
}

void FormModel::nameAfter(int id, int caption, std::string_view prefix, std::string_view suffix) {
    if (!get(id) || !get(caption)) return;
    // A control follows at most one caption, so its earlier rule goes first. The rules are keyed
    // by caption, which may name several controls, so finding one by id means a full pass.
    std::erase_if(nameRules_, [id](const auto& entry) { return entry.second.id == id; });
    nameRules_.insert({caption, {id, std::string(prefix), std::string(suffix)}});
    renameAfter(caption);
}

int FormModel::namedAfter(int id) const {
    for (const auto& [caption, rule] : nameRules_)
        if (rule.id == id) return caption;
    return 0;
}

// With caption text "Start" and suffix " level" the name is "Start level". When the text becomes
// "Stop", the name expected from oldText still matches, so it turns into "Stop level"; a name such
// as "Peak" set by hand does not match and stays. Without oldText the rule's name is applied
// unconditionally.
void FormModel::renameAfter(int caption, const std::string* oldText) {
    const ControlState* source = find(caption);
    if (!source) return;
    for (auto [it, end] = nameRules_.equal_range(caption); it != end; ++it) {
        const NameRule& rule = it->second;
        ControlState* c = get(rule.id);
        if (!c) continue;
        // A name the program set itself, other than the rule's, holds.
        if (oldText && c->accessibleName != rule.prefix + *oldText + rule.suffix) continue;
        std::string name = rule.prefix + source->text + rule.suffix;
        if (c->accessibleName != name) {
            c->accessibleName = std::move(name);
            notify(rule.id, ControlChange::AccessibleName);
        }
    }
}

void FormModel::setAccessibleDescription(int id, std::string_view text) {
    if (auto* c = get(id); c && c->accessibleDescription != text) {
        c->accessibleDescription = std::string(text);
        // Descriptions have no change kind of their own, so the listener must refresh both on this
        // one.
        notify(id, ControlChange::AccessibleName);
    }
}
std::string FormModel::accessibleDescription(int id) const {
    auto* c = find(id);
    return c ? c->accessibleDescription : std::string();
}

void FormModel::replace(const ControlState& state) {
    ControlState* c = get(state.id);
    if (!c) return;
    // The whole state is in place before the first notice; old serves only the comparisons. kind,
    // vertical and userEntry are taken over without a notice, and name rules do not run, since the
    // name comes with the state.
    const ControlState old = std::move(*c);
    *c = state;
    // Items before the selection, so a list selects among its new items.
    if (old.items != state.items) notify(state.id, ControlChange::Items);
    if (old.text != state.text) notify(state.id, ControlChange::Text);
    if (old.selected != state.selected) notify(state.id, ControlChange::Selection);
    if (old.checked != state.checked) notify(state.id, ControlChange::Checked);
    if (old.minimum != state.minimum || old.maximum != state.maximum ||
        old.position != state.position || old.page != state.page)
        notify(state.id, ControlChange::Range);
    if (old.hasTextColour != state.hasTextColour || old.textColour != state.textColour)
        notify(state.id, ControlChange::Colour);
    if (old.enabled != state.enabled) notify(state.id, ControlChange::Enabled);
    if (old.rect != state.rect) notify(state.id, ControlChange::Rect);
    if (old.visible != state.visible) notify(state.id, ControlChange::Visible);
    if (old.accessibleName != state.accessibleName ||
        old.accessibleDescription != state.accessibleDescription)
        notify(state.id, ControlChange::AccessibleName);
}

void FormModel::userWrote(int id, ControlChange what) {
    if (userListener_) userListener_(id, what);
}

// The flag set here is what makes setText leave the typed text alone during a refresh.
void FormModel::userText(int id, std::string_view text) {
    if (auto* c = get(id)) {
        c->text = std::string(text);
        c->userEntry = true;
        userWrote(id, ControlChange::Text);
    }
}
void FormModel::userSelect(int id, int pos) {
    if (auto* c = get(id)) {
        c->selected = pos >= 0 && pos < static_cast<int>(c->items.size()) ? pos : -1;
        userWrote(id, ControlChange::Selection);
    }
}
void FormModel::userChecked(int id, int state) {
    if (auto* c = get(id)) {
        c->checked = state;
        userWrote(id, ControlChange::Checked);
    }
}
void FormModel::userPosition(int id, int pos) {
    if (auto* c = get(id)) {
        // With a range of 0 to 100, a position of 130 is stored as 100. std::clamp requires that
        // minimum is not above maximum.
        c->position = std::clamp(pos, c->minimum, c->maximum);
        userWrote(id, ControlChange::Range);
    }
}

}  // namespace rfv
