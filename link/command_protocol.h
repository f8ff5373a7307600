#pragma once
// sendCommand: build a numbered command, exchange it with the instrument,
// check the reply and interpret the data-returning ones.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "link/command_id.h"
#include "link/command_sender.h"
#include "link/serial_devices.h"
#include "link/serial_link.h"
#include "link/trace_record.h"
#include "link/ui_seams.h"
#include "model/settings.h"

namespace rfv {

// Where a received trace goes besides the record: the points of the active trace.
class TracePointsSink {
public:
    virtual ~TracePointsSink() = default;
    virtual std::span<std::uint8_t> activeTracePoints() = 0;
};

inline constexpr int kPortReopenWaitMs = 200;
inline constexpr int kTracePoints = 250;
inline constexpr int kDetailedTracePoints = 1000;

class CommandProtocol final : public CommandSender {
public:
    CommandProtocol(SerialLink& link, AnalyzerSettings& settings, AppOptions& options,
                    LinkState& state, TraceRecord& record, BusyCursor& cursor,
                    MessageSink& messages);

    // Without a sink a received trace only updates the record.
    void setTracePointsSink(TracePointsSink* sink) { tracePoints_ = sink; }

    // 1 when the exchange succeeded, 0 when it failed or id is not a command.
    int sendCommand(int id) override;
    int sendCommand(CommandId id) { return sendCommand(toInt(id)); }

    // Parses the reply buffer as a trace record of `points` (250 or 1000).
    void parseTraceRecord(int points);
    // How the last trace fetch (141 or 142) was parsed; nothing complete
    // when its exchange failed.
    const TraceParse& lastTraceParse() const { return lastTrace_; }

    // The standard report of a failed exchange. When the last open failed
    // its reason follows; when it was refused for lack of permission, a hint
    // of what to do about it, from what accessOf tells of the device.
    void showConnectionError() override;
    void setDeviceAccessLookup(std::function<DeviceAccess(const std::string& device)> accessOf) {
        accessOf_ = std::move(accessOf);
    }

private:
    int exchange(int id);
    // False when a trace record's points were cut off.
    bool readReplyOf(int id);
    void decodeVersion(std::string_view reply);
    void decodeModel(std::string_view reply);

    SerialLink& link_;
    AnalyzerSettings& settings_;
    AppOptions& options_;
    LinkState& state_;
    TraceRecord& record_;
    BusyCursor& cursor_;
    MessageSink& messages_;
    TracePointsSink* tracePoints_ = nullptr;
    TraceParse lastTrace_;
    std::function<DeviceAccess(const std::string&)> accessOf_;
};

}  // namespace rfv
