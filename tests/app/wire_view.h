#pragma once
// The real main view with its own command protocol over an instrument that
// answers every line "OK" unless told otherwise: a test reads what went out on
// the line, byte for byte, and what the form and graph show.
#include <initializer_list>
#include <string>
#include <utility>

#include "app/history_part.h"
#include "app/rfv520_view.h"
#include "model/control_ids.h"
#include "view_harness.h"

namespace rfv::test {

struct WireView : TestSeams {
    WireView() : view(seams()), ctx(view.context()) {
        port.attached = true;
        port.replyToOthers = "OK\r\n";
        // The PC's settings go out at start-up (All Setting): center 1 GHz,
        // span 20M (20 kHz a point), reference 10 dBm.
        store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.startSetup = 1; };
        view.firstUpdate();
        wire();
    }

    // Everything written since the last call.
    std::string wire() {
        std::string w = std::move(port.written);
        port.written.clear();
        return w;
    }

    // A live trace of this kind, flat at count 10 but for the points given,
    // drawn as a capture draws it.
    void trace(int kind, std::initializer_list<std::pair<int, int>> points) {
        takeTrace(kind, points);
        view.plotAcquiredTrace();
    }
    // The same fetched whole, as acquisition takes it: into the sweep history
    // (and so to the holds and the limit check), then onto the graph.
    void sweep(int kind, std::initializer_list<std::pair<int, int>> points) {
        takeTrace(kind, points);
        view.history().takeLiveSweep({true, pointsForKind(kind)});
        view.plotAcquiredTrace();
    }
    void takeTrace(int kind, std::initializer_list<std::pair<int, int>> points) {
        auto& live = ctx.liveTrace.recordPoints;
        for (auto& p : live) p = 10;
        for (auto [i, v] : points) live[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        ctx.traces.traceKind[static_cast<std::size_t>(ctx.traces.activeTrace)] = kind;
    }

    // User actions as the desktop reports them.
    void click(int id) {
        if (ctx.form.find(id) && ctx.form.find(id)->kind == ControlKind::Radio)
            ctx.form.userChecked(id, 1);
        view.onClicked(id);
    }
    void commit(int id, const std::string& text) {
        ctx.form.userText(id, text);
        view.onEditCommitted(id);
    }
    void select(int id, int pos) {
        ctx.form.userSelect(id, pos);
        view.onListSelected(id);
    }
    void scroll(int id, ScrollAction action, int pos = 0) {
        ctx.form.userPosition(id, pos);
        view.onScroll(id, action, pos);
    }

    std::string text(int id) const { return ctx.form.text(id); }
    double cursor(int n) const { return ctx.graph.cursorX(n); }

    CRFV520View view;
    ViewContext& ctx;
};

}  // namespace rfv::test
