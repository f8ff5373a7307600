#pragma once
// Resource numbers of the controls of the main form (dialog 101). Code names
// them so that a reader never meets a bare number.

namespace rfv {

enum Control : int {
    Graph = 1000,

    // Control panel: frequency and level.
    CenterEdit = 1030,
    SpanList = 1003,
    RbwList = 1004,
    RbwAutoCheck = 1119,
    VbwList = 1005,
    VbwAutoCheck = 1120,
    ReferenceEdit = 1034,
    ReferenceUpDown = 1214,
    OffsetEdit = 1035,
    OffsetUpDown = 1215,
    AttenuatorEdit = 1014,
    UnitList = 1074,
    ScaleList = 1015,

    // Control panel: sweep, calculation, impedance.
    SweepTimeList = 1012,
    SweepAutoCheck = 1121,
    DetectionList = 1013,
    CalculationList = 1011,
    NumberList = 1002,
    ImpedanceList = 1006,

    // Captions of the panel.
    CenterCaption = 1185,
    SpanCaption = 1186,
    RbwCaption = 1187,
    VbwCaption = 1188,
    ReferenceCaption = 1081,
    OffsetCaption = 1205,
    AttenuatorCaption = 1189,
    UnitCaption = 1190,
    ScaleCaption = 1191,
    SweepTimeCaption = 1192,
    DetectionCaption = 1193,
    CalculationModeCaption = 1194,
    NumberCaption = 1195,
    ImpedanceCaption = 1199,
    MarkerModeCaption = 1181,
    ActiveTraceCaption = 1184,
    XZoomCaption = 1203,
    YZoomCaption = 1204,

    // Frames of the right column.
    ZoomGroup = 1202,
    SettingsGroup = 1197,
    FrequencyGroup = 1177,
    LevelGroup = 1180,
    SweepGroup = 1178,
    CalculationGroup = 1179,
    MarkerPanelGroup = 1196,
    Marker1Group = 1082,
    Marker2Group = 1065,
    PeakSearchGroup = 1198,
    PanelFrame1 = 2000,
    PanelFrame2 = 2001,

    // Acquisition.
    HoldRunCheck = 1206,
    AutoTuneCheck = 1207,

    // Zoom, scroll and trace selection.
    XZoomList = 1031,
    YZoomList = 1032,
    ActiveTraceList = 1033,
    HorizontalScroll = 1200,
    VerticalScroll = 1201,
    LeftEdgeLabel = 1104,
    RightEdgeLabel = 1105,
    GraphUnitLabel = 1075,

    // Markers.
    MarkerModeList = 1017,
    Marker1Radio = 1122,
    Marker2Radio = 1123,
    Marker1FrequencyEdit = 1107,
    Marker2FrequencyEdit = 1108,
    Marker1LevelEdit = 1016,
    Marker2LevelEdit = 1018,
    Marker1FrequencyCaption = 1076,
    Marker2FrequencyCaption = 1080,
    Marker1LevelCaption = 1066,
    Marker2LevelCaption = 1077,

    // Peak search.
    PeakNormalRadio = 1024,
    PeakZoneRadio = 1025,
    PeakButton = 1026,
    NextPeakButton = 1027,
    ZoneCenterEdit = 1109,
    ZoneWidthEdit = 1110,
    ZoneCenterCaption = 1182,
    ZoneWidthCaption = 1183,

    // Measuring functions and the band strip.
    MeasuringFunctionButton = 1009,
    FunctionNameLabel = 1106,
    BandCenterEdit = 1068,
    BandWidthEdit = 1069,
    ReferenceCenterEdit = 1070,
    ReferenceWidthEdit = 1071,
    RatioEdit = 1078,
    XdbDownEdit = 1079,
    ResultEdit = 1072,
    BandCenterCaption = 1067,
    BandWidthCaption = 1073,
    ReferenceCenterCaption = 1172,
    ReferenceWidthCaption = 1173,
    RatioCaption = 1174,
    XdbCaption = 1175,
    ResultCaption = 1176,
};

}  // namespace rfv
