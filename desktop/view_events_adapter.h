/*
 * Passes the window's reports straight on to the view. The calls are direct, so they run on the
 * caller's thread and return once the view has handled them; menuEnabled() hands back the view's
 * answer.
 */
#pragma once
// The window's events delivered to the main view.
#include "desktop/view_events.h"

namespace rfv {

// Forwards to the main view.
class ViewEventsAdapter final : public ViewEvents {
public:
    explicit ViewEventsAdapter(CRFV520View& view) : view_(view) {}
    void onEditCommitted(int id) override { view_.onEditCommitted(id); }
    void onListSelected(int id) override { view_.onListSelected(id); }
    void onClicked(int id) override { view_.onClicked(id); }
    void onScroll(int id, ScrollAction action, int position) override {
        view_.onScroll(id, action, position);
    }
    void onSize(int width, int height) override { view_.onSize(width, height); }
    void onMenu(int id) override { view_.onMenu(id); }
    bool menuEnabled(int id) const override { return view_.menuEnabled(id); }

private:
    // Not owned: the view must outlive the adapter.
    CRFV520View& view_;
};

}  // namespace rfv
