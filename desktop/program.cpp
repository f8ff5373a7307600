#include "desktop/program.h"

#include <QTimer>
#include <cstdio>

#include "app/form_catalogue.h"

namespace rfv {

Program::Program(const ProgramOptions& options) : settingsStore_(options.programFolder) {
    timers_ = std::make_unique<QtTimers>([this](int id) {
        if (alive_) view_->onTimer(id);
    });
    view_ = std::make_unique<CRFV520View>(
        ViewSeams{port_, clock_, dialogs_, *timers_, mainWindow_, busyCursor_, settingsStore_});
    ViewContext& ctx = view_->context();
    if (!options.device.empty()) ctx.link.setDeviceOverride(options.device);
    if (options.baudIndex >= 0) ctx.link.setBaudOverride(options.baudIndex);

    events_ = std::make_unique<ViewEventsAdapter>(*view_);
    frame_ = std::make_unique<CMainFrame>(ctx.form, ctx.graph, ctx.menu, *events_);
    mainWindow_.setWindow(frame_.get());
    dialogs_.setParent(frame_.get());
    alive_ = true;
    frame_->setCloseHandler([this] { endView(); });
}

Program::~Program() {
    endView();
    frame_.reset();
}

void Program::endView() {
    if (!alive_) return;
    alive_ = false;
    view_->destroy();
    // The message box has said it; a script running the program hears it here.
    if (const std::string& failure = view_->settingsWriteFailure(); !failure.empty())
        std::fprintf(stderr, "rfv520: %s\n", failure.c_str());
}

void Program::finish() {
    endView();
}

void Program::start() {
    frame_->show();
    // The first update blocks while it talks to the instrument: paint first.
    QTimer::singleShot(0, frame_.get(), [this] {
        frame_->repaint();
        if (alive_) view_->firstUpdate();
        started_ = true;
    });
}

}  // namespace rfv
