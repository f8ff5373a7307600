#pragma once
// PC data files: the .dat file (the trace record's 1104-byte image) and the
// CSV list of frequency (or time) and level; the rules that bring a record's
// header up to date before a save; the older-layout conversion and the checks
// a loaded record passes before anything of it is used.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/trace_record.h"
#include "model/settings.h"

namespace rfv {

enum class TraceFileFormat { Binary, Csv };

// The format a PC save writes: "dat" or "csv" as the last three characters,
// in exactly this letter case; nothing for any other ending.
std::optional<TraceFileFormat> saveFormatOf(std::string_view path);
// The same in any letter case (the numbered files of a memory save).
std::optional<TraceFileFormat> formatOfAnyCase(std::string_view path);
// A PC load reads a name that ends in "dat" in any letter case.
bool hasDatEnding(std::string_view path);

// Bits 4 to 8 of recordUnitModel hold the model, bits 0 to 3 the unit code.
int modelOfRecord(const TraceRecord& r);
void setModelOfRecord(TraceRecord& r, int model);
int unitOfRecord(const TraceRecord& r);
void setUnitOfRecord(TraceRecord& r, int unit);
// The format byte the saves write: 3 for KVA730, 2 for the others.
std::int8_t recordFormatFor(int model);

// The record a binary save writes, built from the live record: kind and unit
// from the active trace's kind and the measuring function, the header from the
// settings. The live record itself keeps its reference.
TraceRecord recordForSave(const TraceRecord& live, int activeKind, const AnalyzerSettings& s,
                          const AppOptions& o);

// A memory read from the instrument carries its reference in its own unit;
// its .dat file holds it in dBm, as a PC save does.
void referenceToDbm(TraceRecord& r);
// A memory's reference level brought into the range of the setting (-60 to
// 10 dBm) and written back in the record's own unit; returns it in dBm.
int limitMemoryReference(TraceRecord& r, int model);

// The CSV text of a PC save: rows by the active trace's kind, levels from the
// record's points against its reference plus the offset.
std::string traceCsv(const TraceRecord& r, int activeKind, const AnalyzerSettings& s, int model);
// The CSV text of a memory: 251 rows after the memory's own center, span,
// sweep time, scale and reference.
std::string memoryCsv(const TraceRecord& r, int model);

// The record a .dat file's first bytes give: the file's bytes over the front
// of the current record. Nothing when the file is shorter than the header plus
// the points of the kind it names.
std::optional<TraceRecord> recordFromFile(std::span<const std::uint8_t> bytes,
                                          const TraceRecord& current);

// A record of the older layout (format below 2) gets format 2, no model bits
// and the unit that its kind implies.
void convertOlderLayout(TraceRecord& r);

// What a loaded record falls back to for a field that lies outside its list
// or range.
struct RecordFallback {
    const AnalyzerSettings& settings;
    int model = 0;
    int traceKind = 2;  // the active trace's kind
};
// Index fields outside the lists the form offers, a center outside the
// model's range (NaN and infinities too), a reference that no unit could
// show, and unknown kind, unit or model bits take the current setting for
// that field (the ranges are those of model/field_limits). A span that
// means another width on the current model than on the record's falls back
// too (5G of a KVA730 is FULL on the others).
void keepRecordInRange(TraceRecord& r, const RecordFallback& current);

}  // namespace rfv
