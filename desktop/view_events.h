#pragma once
// What the window reports to the main view: user actions only, after the form
// or graph model has recorded the new value. A program change never comes
// back through here.
#include "app/rfv520_view.h"

namespace rfv {

class ViewEvents {
public:
    virtual ~ViewEvents() = default;
    virtual void onEditCommitted(int id) = 0;
    virtual void onListSelected(int id) = 0;
    virtual void onClicked(int id) = 0;
    virtual void onScroll(int id, ScrollAction action, int position) = 0;
    virtual void onSize(int width, int height) = 0;
    virtual void onMenu(int id) = 0;
    virtual bool menuEnabled(int id) const = 0;
};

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
    CRFV520View& view_;
};

}  // namespace rfv
