/*
 * Turns the bands of the CP, ACP and OBW functions from frequencies into cursor positions on the
 * graph, and back. A committed edit changes one setting, sends and queries it, reads a new result
 * and then places the cursors again. CP and ACP placements also keep their positions as whole
 * graph points, and when the window changes those points are converted back to frequencies, which
 * works only after a first placement. The OBW band is taken from the instrument's reply text
 * instead, and the last parsed one is kept for redraws. Positions follow from the current settings
 * and zoom, so both must be up to date before a placement.
 */
#include "app/measurement_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "link/command_id.h"
#include "measure/band_geometry.h"
#include "measure/entry_edit.h"
#include "model/control_ids.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr double kWidthLimitHz = 3.3e9;
constexpr Colour kBlack = 0x000000;
constexpr int kAcpPeak = 2;

// Turns an infinite or NaN width or offset into 0, so the cursors that depend on it fall on their
// center instead of getting an undefined position.
double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0;
}

// The length is tested first, so a reply of one character or none is refused before its characters
// are read.
bool beginsWithC(std::string_view reply) {
    return reply.size() >= 2 && (reply[0] == 'C' || reply[0] == 'c') && reply[1] == ':';
}

// One band edit in one measuring function.
struct BandEdit {
    // The same edit can serve two functions, so a row is identified by edit and mode together;
    // each pair may appear only once in the table.
    int edit;
    int mode;
    double AnalyzerSettings::*field;
    bool percentOrDb;  // refilled and shown with one decimal, no prefix
    double low, high;  // low > high: no limits
    int setCommand, query;
};

// Center frequencies and the offset use the pair 1, 0, which switches the limits off. Widths run
// from 0 to kWidthLimitHz. A further band edit needs only a row here, provided its setting is a
// double in AnalyzerSettings.
constexpr BandEdit kBandEdits[] = {
    {BandCenterEdit, MeasCp, &AnalyzerSettings::cpCenterFrequency, false, 1, 0,
     cmd::SetCpCenterFrequency, cmd::QueryCpCenterFrequency},
    {BandCenterEdit, MeasAcp, &AnalyzerSettings::acpAdjOffset, false, 1, 0, cmd::SetAcpAdjOffset,
     cmd::QueryAcpAdjOffset},
    {BandWidthEdit, MeasCp, &AnalyzerSettings::cpZoneWidth, false, 0, kWidthLimitHz,
     cmd::SetCpZoneWidth, cmd::QueryCpZoneWidth},
    {BandWidthEdit, MeasAcp, &AnalyzerSettings::acpAdjBandwidth, false, 0, kWidthLimitHz,
     cmd::SetAcpAdjBandwidth, cmd::QueryAcpAdjBandwidth},
    {ReferenceCenterEdit, MeasAcp, &AnalyzerSettings::acpReferenceCenter, false, 1, 0,
     cmd::SetAcpReferenceCenter, cmd::QueryAcpReferenceCenter},
    {ReferenceWidthEdit, MeasAcp, &AnalyzerSettings::acpReferenceBandwidth, false, 0, kWidthLimitHz,
     cmd::SetAcpReferenceBandwidth, cmd::QueryAcpReferenceBandwidth},
    {RatioEdit, MeasObw, &AnalyzerSettings::obwRatio, true, 80, 99.9, cmd::SetObwRatio,
     cmd::QueryObwRatio},
    {XdbDownEdit, MeasObw, &AnalyzerSettings::obwDown, true, 0.1, 80, cmd::SetObwDown,
     cmd::QueryObwDown},
};

// The number after the first `letter` (either case) and the character behind
// it; nothing when that number lies beyond the double range.
std::optional<double> numberAfter(std::string_view text, char letter, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        // The letter must be passed in upper case, since the lower case form is derived by adding
        // the distance between the cases.
        if (text[i] != letter && text[i] != letter + ('a' - 'A')) continue;
        // Skips the letter and the one character behind it without checking that it is a colon. In
        // "C:1000 W:200" the W is at index 7, so parsing starts at 9. Without the min, a W at the
        // very end would make substr throw.
        const std::string_view rest = text.substr(std::min(i + 2, text.size()));
        const ParsedNumber n = parseNumber(rest);
        if (!n.ok && !rest.empty()) return std::nullopt;
        return n.value;
    }
    return 0.0;
}

}  // namespace

std::optional<ObwResult> parseObwResult(std::string_view reply) {
    if (!beginsWithC(reply)) return std::nullopt;
    const std::size_t w = reply.find_first_of("Ww", 2);
    if (w == std::string_view::npos) return std::nullopt;
    const std::optional<double> center = numberAfter(reply, 'C', 0);
    // The search for W starts behind the leading "C:", and a W is known to exist by now, so the
    // 0.0 for a letter not found cannot pass for a width.
    const std::optional<double> width = numberAfter(reply, 'W', 2);
    if (!center || !width) return std::nullopt;
    return ObwResult{*center, *width};
}

void showBandEditColours(FormModel& f, const AnalyzerSettings& s, const AppOptions& o) {
    const bool cp = s.measurementMode == MeasCp;
    const bool acp = s.measurementMode == MeasAcp;
    // BandCenterEdit holds the offset in ACP, which belongs to no single cursor, so it has a
    // cursor colour only in CP.
    f.setTextColour(BandCenterEdit, cp ? o.cursorColor[1] : kBlack);
    f.setTextColour(BandWidthEdit, acp ? o.cursorColor[3] : o.cursorColor[2]);
    if (acp)
        f.setTextColour(ReferenceCenterEdit, s.acpMode == 0 ? o.cursorColor[1] : kBlack);
    else
        f.clearTextColour(ReferenceCenterEdit);
    f.setTextColour(ReferenceWidthEdit, o.cursorColor[2]);
}

GraphGeometry MeasurementBands::geometry() const {
    return graphGeometry(ctx_.settings, ctx_.options.model, ctx_.display.zoom);
}

void MeasurementBands::onBandEditCommitted(int id) {
    AnalyzerSettings& s = ctx_.settings;
    // Stays null when the active function has no row for this edit; the method then returns before
    // capture is paused or anything is sent.
    const BandEdit* row = nullptr;
    for (const BandEdit& e : kBandEdits)
        if (e.edit == id && e.mode == s.measurementMode) row = &e;
    if (!row) return;  // the edit belongs to another function

    view_.pauseCapture();
    // A reference into the settings, so the text written at the end shows what the setting holds
    // after the set and query commands, not the number typed.
    double& field = s.*(row->field);
    const std::string refill = row->percentOrDb ? formatEngineering(field, 1, kPrefixNone).text
                                                : formatEngineering(field, 4, kPrefixGiga).text;
    double v = takeEntryNumber(ctx_.form, id, field, refill);
    // A ratio of 120 becomes 99.9 and one of 50 becomes 80. An infinite entry is cut to the limit
    // where there is one; NaN passes through clamp and is dropped by the next test.
    if (row->low <= row->high) v = std::clamp(v, row->low, row->high);
    // A number too large to write keeps the field as it was.
    if (std::isfinite(v)) field = v;
    ctx_.sendCommand(row->setCommand);
    ctx_.sendCommand(row->query);
    ctx_.form.setText(id, row->percentOrDb ? oneDecimalText(field) : engineeringText(field));
    // Must come before the OBW placement, which parses the text of the link's last reply.
    ctx_.readMeasurementResult(ViewContext::StaleResult::Clear);
    // OBW needs the new reply here; redrawBandCursors would draw the previous result again.
    if (s.measurementMode == MeasObw)
        view_.placeOccupiedBandwidthCursors();
    else
        redrawBandCursors();
    view_.resumeCapture();
}

void MeasurementBands::placeChannelPowerCursors() {
    const AnalyzerSettings& s = ctx_.settings;
    const GraphGeometry g = geometry();
    // Without a usable scale nothing is stored either, so the points of an earlier placement stay
    // valid for rederiveBandSettings.
    if (g.hzPerPoint <= 0) return;
    const double p = g.clampX(*g.positionOfFrequency(s.cpCenterFrequency));
    // Half the zone in graph points: 5 MHz at 100 kHz per point gives 25 points on each side of
    // the center. Only the center is clamped, not the two edges.
    const double w = finiteOr0(s.cpZoneWidth / g.hzPerPoint / 2);
    points_.cpCenterPoint = storedPoints(p);
    points_.cpHalfWidthPoints = storedPoints(w);
    cpPlaced_ = true;
    ctx_.graph.setCursorX(5, p);
    ctx_.graph.setCursorX(6, p + w);
    ctx_.graph.setCursorX(7, p - w);
}

void MeasurementBands::placeAdjacentChannelCursors() {
    const AnalyzerSettings& s = ctx_.settings;
    const GraphGeometry g = geometry();
    if (g.hzPerPoint <= 0) return;
    GraphControl& graph = ctx_.graph;
    const double reference = *g.positionOfFrequency(s.acpReferenceCenter);
    const double r = g.clampX(reference);
    const double w = finiteOr0(s.acpReferenceBandwidth / g.hzPerPoint / 2);
    const double o = finiteOr0(s.acpAdjOffset / g.hzPerPoint);
    const double v = finiteOr0(s.acpAdjBandwidth / g.hzPerPoint / 2);
    points_.acpReferenceCenterPoint = storedPoints(r);
    points_.acpReferenceHalfWidthPoints = storedPoints(w);
    points_.acpOffsetPoints = storedPoints(o);
    points_.acpAdjHalfWidthPoints = storedPoints(v);
    acpPlaced_ = true;
    // Outside PEAK mode cursor 5 marks the reference center from the settings; in PEAK mode its
    // position and visibility come from placePeakReference.
    if (s.acpMode != kAcpPeak) graph.setCursorX(5, r);
    if (s.acpMode == kAcpPeak) placePeakReference(g);
    graph.setCursorX(6, r + w);
    graph.setCursorX(7, r - w);
    // The adjacent channels lie off the reference channel itself, not off the
    // window's edge where a reference outside it is drawn.
    const double a = std::isfinite(reference) ? reference : r;
    // With the reference 50 points left of a window that starts at 0, an offset of 100 and a half
    // width of 10, cursors 8 and 9 go to 60 and 40. Measured from the clamped reference they would
    // be at 110 and 90.
    graph.setCursorX(8, g.clampX(a + o + v));
    graph.setCursorX(9, g.clampX(a + o - v));
    graph.setCursorX(10, g.clampX(a - o + v));
    graph.setCursorX(11, g.clampX(a - o - v));
}

// In PEAK mode the instrument measures around the highest peak: cursor 5
// stands on it and 1070 reads its frequency; without a peak, 1070 reads the
// reference center and cursor 5 stays hidden.
void MeasurementBands::placePeakReference(const GraphGeometry& g) {
    const int x = view_.findPeak(0);
    ctx_.graph.setCursorVisible(5, x >= 0);
    if (x < 0) {
        ctx_.form.setText(ReferenceCenterEdit, engineeringText(ctx_.settings.acpReferenceCenter));
        return;
    }
    ctx_.graph.setCursorX(5, x);
    // Only the text shows the peak's frequency; acpReferenceCenter in the settings is left
    // unchanged.
    ctx_.form.setText(ReferenceCenterEdit, engineeringText(g.frequencyAt(x)));
}

void MeasurementBands::placeOccupiedBandwidthCursors() {
    std::optional<ObwResult> r = parseObwResult(ctx_.link.replyText());
    if (!r) {
        ctx_.sendCommand(cmd::ReadMeasurementResult);
        r = parseObwResult(ctx_.link.replyText());
        // When the second reply holds no result either, the cursors, the result text and lastObw_
        // all stay as they were.
        if (!r) return;
    }
    ctx_.form.setText(ResultEdit, ctx_.link.replyText());
    lastObw_ = r;
    drawOccupiedBandwidth(*r);
}

void MeasurementBands::drawOccupiedBandwidth(const ObwResult& r) {
    const GraphGeometry g = geometry();
    if (g.hzPerPoint <= 0) return;
    GraphControl& graph = ctx_.graph;
    graph.setCursorEnabled(6, false);
    graph.setCursorEnabled(7, false);
    graph.setCursorVisible(6, true);
    graph.setCursorVisible(7, true);
    const double x = *g.positionOfFrequency(r.center);
    // Half the measured width in points: 2 MHz at 10 kHz per point puts each edge 100 points from
    // the center.
    const double h = r.width / g.hzPerPoint / 2;
    graph.setCursorX(5, x);
    graph.setCursorX(6, x + h);
    graph.setCursorX(7, x - h);
}

void MeasurementBands::redrawBandCursors() {
    switch (ctx_.settings.measurementMode) {
        case MeasCp:
            view_.placeChannelPowerCursors();
            break;
        case MeasAcp:
            view_.placeAdjacentChannelCursors();
            break;
        case MeasObw:
            // Before the first OBW result there is nothing to draw, and the cursors are left
            // alone.
            if (lastObw_) drawOccupiedBandwidth(*lastObw_);
            break;
        default:
            break;
    }
}

// Keeps the band at the same place on the graph while its frequencies change, so the settings must
// already hold the new center and span. It sends nothing to the instrument; it only updates the
// settings and the edits.
void MeasurementBands::rederiveBandSettings() {
    AnalyzerSettings& s = ctx_.settings;
    const GraphGeometry g = geometry();
    if (g.hzPerPoint <= 0) return;
    const double hz = g.hzPerPoint;
    // Only the active function's band moves, and only once its placement
    // has stored where it stands.
    if (s.measurementMode == MeasCp && cpPlaced_) {
        s.cpCenterFrequency = g.frequencyAt(points_.cpCenterPoint);
        // With 25 points stored and 20 kHz per point the zone becomes 2 * 25 * 20 kHz = 1 MHz; at
        // twice the span it would be 2 MHz.
        s.cpZoneWidth = 2.0 * points_.cpHalfWidthPoints * hz;
    }
    if (s.measurementMode == MeasAcp && acpPlaced_) {
        s.acpReferenceCenter = g.frequencyAt(points_.acpReferenceCenterPoint);
        // A half width stored as 0 points would make the channel vanish, so it becomes one point
        // wide instead. The adjacent bandwidth below follows the same rule.
        s.acpReferenceBandwidth = points_.acpReferenceHalfWidthPoints == 0
                                      ? hz
                                      : 2.0 * points_.acpReferenceHalfWidthPoints * hz;
        s.acpAdjOffset = points_.acpOffsetPoints * hz;
        s.acpAdjBandwidth =
            points_.acpAdjHalfWidthPoints == 0 ? hz : 2.0 * points_.acpAdjHalfWidthPoints * hz;
    }
    showBandEdits();
}

void MeasurementBands::showBandEdits() {
    const AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    const bool acp = s.measurementMode == MeasAcp;
    // The first two edits are shared: they show the ACP offset and bandwidth in ACP and the CP
    // values in any other function.
    f.setText(BandCenterEdit, engineeringText(acp ? s.acpAdjOffset : s.cpCenterFrequency));
    f.setText(BandWidthEdit, engineeringText(acp ? s.acpAdjBandwidth : s.cpZoneWidth));
    f.setText(ReferenceCenterEdit, engineeringText(s.acpReferenceCenter));
    f.setText(ReferenceWidthEdit, engineeringText(s.acpReferenceBandwidth));
    f.setText(RatioEdit, oneDecimalText(s.obwRatio));
    f.setText(XdbDownEdit, oneDecimalText(s.obwDown));
}

}  // namespace rfv
