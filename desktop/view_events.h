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

}  // namespace rfv
