#include "app/shell_dialogs.h"

#include "app/rfv520_view.h"
#include "app/view_context.h"

namespace rfv {

namespace {
constexpr int kPortSettleMs = 200;
}  // namespace

void ShellDialogs::openSetup() {
    SerialLink& link = ctx_.link;
    std::vector<SerialDeviceInfo> present;
    if (ctx_.serialDevices) present = ctx_.serialDevices->list();
    SetupSheet sheet(setupValuesOf(ctx_.options, link.portMap()), std::move(present),
                     link.deviceOverride(), link.baudOverride());
    // Apply can change the model and the port under a running cycle: the
    // acquisition timers skip theirs until the port is set up again.
    ctx_.display.setupSheetOpen = true;
    const bool ok = ctx_.dialogs.setupSheet(sheet);
    ctx_.display.setupSheetOpen = false;
    if (ok) sheet.apply();

    // Whatever closed it: what Apply or OK stored, then the port again.
    storeSetupValues(sheet.fields(), ctx_.options);
    if (sheet.fields().ports != link.portMap()) keepPortChoices(sheet.fields().ports);
    reopenPort();
}

void ShellDialogs::keepPortChoices(const PortMap& ports) {
    ctx_.link.setPortMap(ports);
    std::string why;
    if (ctx_.settingsStore.writePortMap(ports, &why)) return;
    // They still hold for this run.
    ctx_.dialogs.messageBox(
        "The devices chosen for the COM names could not be kept for the next "
        "start.\n\n" +
            why,
        "Setup dialog", MessageIcon::Warning);
}

void ShellDialogs::reopenPort() {
    SerialLink& link = ctx_.link;
    view_.pauseCapture();
    link.closePort();
    link.openPort();
    link.busyWait(kPortSettleMs);
    ctx_.linkState.connected = link.probeInstrument();
    link.setReadTimeouts(TimeoutMode::Normal);
    view_.applyModelLists();
    view_.resumeCapture();
    if (ctx_.linkState.connected) return;
    // The message follows the failure: no port, or no answer on it.
    link.setReplyText(link.isOpen() ? kReadError : kWriteError);
    ctx_.showConnectionError();
}

void ShellDialogs::openColourEditor() {
    ColourEditor editor(ctx_.options);
    // Cancel leaves the options as they were: the editor worked on copies.
    if (!ctx_.dialogs.colourEditor(editor)) return;
    editor.writeTo(ctx_.options);
    view_.applyDisplayColours();
}

void ShellDialogs::showAbout() {
    ctx_.dialogs.about(aboutTexts(ctx_.linkState, ctx_.options));
}

void ShellDialogs::showHelp() {
    ctx_.dialogs.help(readHelpText(ctx_.programFolder));
}

}  // namespace rfv
