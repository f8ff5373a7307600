#pragma once
// Command numbers of main menu 128 and accelerator table 128.

namespace rfv {

enum Menu : int {
    // File > Load KVA (instrument memories).
    LoadKva = 32811,
    LoadKvaTraceOnly = 32812,
    LoadKvaParamOnly = 32813,
    // File > Load PC (data files).
    LoadPc = 32814,
    LoadPcTraceOnly = 32815,
    LoadPcParamOnly = 32816,
    // File.
    SaveData = 32785,
    KvaDataSave = 32792,
    KvaDataDelete = 32804,
    WriteEfUserData = 32789,
    WriteMfUserData = 32788,
    PrintWindow = 32787,
    CaptureSave = 32817,
    CaptureClipboard = 32821,
    HardCopy = 32807,
    Exit = 57665,
    // Control.
    TraceSelect = 32772,
    AllReading = 32801,
    AllSetting = 32802,
    Conversion = 32791,
    Preset = 32790,
    AutoTune = 32774,
    HoldRun = 32775,
    MeasuringFunction = 32786,
    MarkerToCf = 32810,
    Remote = 32809,
    MarkerDisplayBoth = 32822,
    MarkerDisplay1Only = 32823,
    MarkerDisplay2Only = 32824,
    MarkerDisplayNone = 32825,
    SpuriousFree = 32826,
    // Option.
    Setup = 32773,
    ColorEdit = 32798,
    DetailedTrace = 32796,
    // View.
    MaxHold = 32830,
    MinHold = 32831,
    AverageHold = 32832,
    AverageCount = 32833,
    RestartHolds = 32834,
    StoreHoldToTrace = 32835,
    Waterfall = 32836,
    WaterfallSettingsMenu = 32837,
    Record = 32838,
    OpenRecording = 32839,
    // The PC's own commands, numbered apart from the resource's.
    EditLimitLines = 32901,  // View > "Limit Lines(&L)..."
    MarkerToWorst = 32902,   // View > "Marker to Worst(&T)"
    ExportMhzCsv = 32903,    // File > Export > "MHz CSV..."
    ExportWsmCsv = 32904,    // File > Export > "WSM CSV..."
    // Help.
    HelpText = 32771,
    About = 57664,
};

}  // namespace rfv
