#pragma once
// The Option and Help menus' dialogs: Setup (and the port set up again after
// it), the colour editor, About and Help.

#include "link/port_map.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

class ShellDialogs {
public:
    ShellDialogs(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    void openSetup();
    void openColourEditor();
    void showAbout();
    void showHelp();

private:
    void keepPortChoices(const PortMap& ports);
    void reopenPort();

    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv
