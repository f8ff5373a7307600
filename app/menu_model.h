#pragma once
// Check marks and enabled states of the main menu's commands. The view sets
// them; the desktop reflects them into its actions.
#include <functional>
#include <map>

namespace rfv {

class MenuModel {
public:
    using Listener = std::function<void(int id)>;
    void setListener(Listener l) { listener_ = std::move(l); }

    void setChecked(int id, bool on) {
        checked_[id] = on;
        if (listener_) listener_(id);
    }
    bool checked(int id) const {
        auto it = checked_.find(id);
        return it != checked_.end() && it->second;
    }

private:
    std::map<int, bool> checked_;
    Listener listener_;
};

}  // namespace rfv
