/*
 * Holds the whole main menu as one flat constant table and hands out a read-only view of it.
 * Nesting is not stored in the entries but follows from their order: a popup entry opens a level
 * and an end entry closes the innermost one. CMainFrame::buildMenu walks the span once with a
 * stack of open menus, so the order here is the order on screen.
 */
#include "desktop/main_menu.h"

#include "app/menu_ids.h"

namespace rfv {

namespace {

// Whatever follows goes inside this popup until its matching end().
constexpr MenuEntry popup(const char* text) {
    return {MenuEntryKind::Popup, 0, text, false};
}
// Each popup needs exactly one: with one missing, the next top-level menu would land inside the
// open one; with one too many, buildMenu would pop an empty stack.
constexpr MenuEntry end() {
    return {MenuEntryKind::EndPopup, 0, "", false};
}
// With checked true the frame makes the action checkable and ticks it while building; other items
// become checkable once the menu model reports a change for their id.
constexpr MenuEntry item(int id, const char* text, bool checked = false) {
    return {MenuEntryKind::Item, id, text, checked};
}
// Must stand inside a popup, because buildMenu adds it to the innermost open menu without testing
// for one.
constexpr MenuEntry separator() {
    return {MenuEntryKind::Separator, 0, "", false};
}

// "File" meets an empty stack and goes to the menu bar; "Load KVA" then opens at depth two, takes
// three items, and its end() returns to File. Ids must stay unique, as the frame keeps one action
// per id, while texts may repeat.
constexpr MenuEntry kMainMenu[] = {
    popup("File(&F)"),
    popup("Load KVA"),
    item(LoadKva, "Load(&L)..."),
    item(LoadKvaTraceOnly, "Load Trace Only(&T)..."),
    item(LoadKvaParamOnly, "Load Param Only(&P)..."),
    end(),
    popup("Load PC"),
    item(LoadPc, "Load(&L)..."),
    item(LoadPcTraceOnly, "Load Trace Only(&T)..."),
    item(LoadPcParamOnly, "Load Param Only(&P)..."),
    end(),
    separator(),
    item(SaveData, "Save(&S)..."),
    item(KvaDataSave, "KVA Data Save(&A)..."),
    popup("Export(&T)"),
    item(ExportMhzCsv, "MHz CSV..."),
    item(ExportWsmCsv, "WSM CSV..."),
    end(),
    separator(),
    item(KvaDataDelete, "KVA Data Delete(&D)..."),
    item(WriteEfUserData, "Write E/F User Data(&E)..."),
    item(WriteMfUserData, "Write M/F User Data(&M)..."),
    separator(),
    item(PrintWindow, "Print(&P)..."),
    separator(),
    popup("Screen Capture(&C)"),
    item(CaptureSave, "Save(&S)..."),
    item(CaptureClipboard, "Clip board(&C)"),
    end(),
    item(HardCopy, "Hard Copy(&H)..."),
    separator(),
    item(Exit, "Exit(&X)"),
    end(),

    popup("Control(&C)"),
    item(TraceSelect, "Trace Select(&T)..."),
    item(AllReading, "All Reading(&R)"),
    item(AllSetting, "All Setting(&S)"),
    item(Conversion, "Conversion(&C)..."),
    item(Preset, "Preset(&P)"),
    item(AutoTune, "Auto Tune(A)"),
    item(HoldRun, "Hold/Run(&H)"),
    item(MeasuringFunction, "Measuring Function(&M)..."),
    item(MarkerToCf, "Marker to CF"),
    item(Remote, "Remote(&E)"),
    popup("Marker Display"),
    item(MarkerDisplayBoth, "Marker 1 and 2"),
    item(MarkerDisplay1Only, "Marker 1 Only"),
    item(MarkerDisplay2Only, "Marker 2 Only"),
    item(MarkerDisplayNone, "Marker None"),
    end(),
    item(SpuriousFree, "Spurious Free(&U)"),
    end(),

    popup("Option(&O)"),
    item(Setup, "Setup(&S)..."),
    item(ColorEdit, "Color Edit(&C)..."),
    item(DetailedTrace, "Detailed Trace(&D)", true),
    end(),

    popup("View(&V)"),
    item(MaxHold, "Max Hold(&M)"),
    item(MinHold, "Min Hold(&N)"),
    item(AverageHold, "Average(&A)"),
    item(AverageCount, "Average Count(&U)..."),
    item(RestartHolds, "Restart Holds(&R)"),
    item(StoreHoldToTrace, "Store Hold to Trace(&S)..."),
    separator(),
    item(Waterfall, "Waterfall(&W)"),
    item(WaterfallSettingsMenu, "Waterfall Settings(&G)..."),
    separator(),
    item(Record, "Record(&E)..."),
    item(OpenRecording, "Open Recording(&O)..."),
    separator(),
    item(EditLimitLines, "Limit Lines(&L)..."),
    item(MarkerToWorst, "Marker to Worst(&T)"),
    end(),

    popup("Help(&H)"),
    item(HelpText, "Help(&H)..."),
    item(About, "About(&A)..."),
    end(),
};

}  // namespace

// The table has static storage, so the span and its texts stay valid for the whole run.
std::span<const MenuEntry> mainMenuEntries() {
    return kMainMenu;
}

}  // namespace rfv
