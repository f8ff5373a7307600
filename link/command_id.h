/*
 * Names the numbered commands and tells by number alone whether one is a query. The command
 * builder and the protocol both branch on these numbers, and the builder's query table repeats
 * them as plain literals, so a number changed here must be changed there too.
 */
#pragma once
// The numbers of the commands sent through CommandProtocol::sendCommand.
// Set commands and data commands are 100 to 152, queries 200 to 238.
#include <cstdint>

namespace rfv {

// Plain enumerators so the numbers mix with the int ids of the wire tables.
namespace cmd {
// The fixed underlying type lets any int be cast to CommandId, even one without a name such as
// 132. The switches over it rely on that and send such numbers to their default.
enum CommandId : std::int32_t {
    SetCenterFrequency = 100,
    SetSpan = 101,
    SetReferenceLevel = 102,
    SetReferenceUnit = 103,
    SetRbw = 104,
    SetVbw = 105,
    SetMeasurementMode = 106,
    ReadMeasurementResult = 107,
    SetCpMode = 108,
    SetCpCenterFrequency = 109,
    SetCpZoneWidth = 110,
    SetAcpMode = 111,
    SetAcpAdjOffset = 112,
    SetAcpAdjBandwidth = 113,
    SetAcpReferenceCenter = 114,
    SetAcpReferenceBandwidth = 115,
    SetObwMode = 116,
    SetObwRatio = 117,
    SetObwDown = 118,
    SetEfAntenna = 119,
    SendEfUserData = 120,
    SetMfProbe = 121,
    SendMfUserData = 122,
    SetCalculation = 123,
    SetMaxHoldCount = 124,
    SetMinHoldCount = 125,
    SetAverageCount = 126,
    SetScale = 127,
    SetSweepTime = 128,
    SetDetection = 129,
    AutoSet = 130,
    SetRunHold = 131,
    // 132 is not used, nor is 148 further down. The values are written out so that these holes do
    // not shift the numbers after them.
    SetMarkerMode = 133,
    SetMarkerFrequency = 134,
    SetPeakSearchMode = 135,
    SearchPeak = 136,
    SetPeakZoneCenter = 137,
    SetPeakZoneWidth = 138,
    SetConversion = 139,
    HardCopy = 140,
    ReadTrace = 141,
    ReadDetailedTrace = 142,
    ReadVersion = 143,
    MarkerToCenter = 144,
    Preset = 145,
    SetRemote = 146,
    Capture = 147,
    SetReferenceOffset = 149,
    SetImpedance = 150,
    ReadModel = 151,
    SetSpurious = 152,

    // A query's number cannot be computed from its set command: 100 pairs with 200, but SetCpMode
    // is 108 and QueryCpMode 207, as 107 has no query.
    QueryCenterFrequency = 200,
    QuerySpan = 201,
    QueryReferenceLevel = 202,
    QueryReferenceUnit = 203,
    QueryRbw = 204,
    QueryVbw = 205,
    QueryMeasurementMode = 206,
    QueryCpMode = 207,
    QueryCpCenterFrequency = 208,
    QueryCpZoneWidth = 209,
    QueryAcpMode = 210,
    QueryAcpAdjOffset = 211,
    QueryAcpAdjBandwidth = 212,
    QueryAcpReferenceCenter = 213,
    QueryAcpReferenceBandwidth = 214,
    QueryObwMode = 215,
    QueryObwRatio = 216,
    QueryObwDown = 217,
    QueryEfAntenna = 218,
    QueryMfProbe = 219,
    QueryCalculation = 220,
    QueryMaxHoldCount = 221,
    QueryMinHoldCount = 222,
    QueryAverageCount = 223,
    QueryScale = 224,
    QuerySweepTime = 225,
    QueryDetection = 226,
    QueryMarkerMode = 229,
    QueryMarkerFrequency = 230,
    QueryPeakSearchMode = 231,
    QueryPeakZoneCenter = 232,
    QueryPeakZoneWidth = 233,
    QueryConversion = 234,
    QueryRemote = 235,
    QueryReferenceOffset = 236,
    QueryImpedance = 237,
    QuerySpurious = 238,
};
}  // namespace cmd
using cmd::CommandId;

// Both bounds are inclusive; a query added past the end needs the last one raised, or it would be
// treated as a set command.
inline constexpr int kFirstQueryId = 200;
inline constexpr int kLastQueryId = 238;

constexpr int toInt(CommandId id) {
    return static_cast<int>(id);
}
// Tests the range only: 227 and 228 pass although they have no name, and are turned away when
// their query word is looked up.
constexpr bool isQueryId(int id) {
    return id >= kFirstQueryId && id <= kLastQueryId;
}

}  // namespace rfv
