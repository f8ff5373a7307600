#include "link/command_protocol.h"

#include <string>

#include "link/command_text.h"
#include "link/query_decoder.h"
#include "link/serial_devices.h"
#include "model/model_table.h"

namespace rfv {

namespace {

constexpr std::string_view kCaption = "Communication error";

bool startsNoCase(std::string_view text, std::string_view word) {
    return sameStartNoCase(text, word, static_cast<int>(word.size())) == 0;
}

// Where the version text starts in the version reply, by its first character.
std::size_t versionOffset(std::string_view reply) {
    if (!reply.empty() && reply[0] == 'V') return 3;
    if (!reply.empty() && reply[0] == 'M') return 16;
    return 18;
}

}  // namespace

CommandProtocol::CommandProtocol(SerialLink& link, AnalyzerSettings& settings, AppOptions& options,
                                 LinkState& state, TraceRecord& record, BusyCursor& cursor,
                                 MessageSink& messages)
    : link_(link),
      settings_(settings),
      options_(options),
      state_(state),
      record_(record),
      cursor_(cursor),
      messages_(messages) {}

int CommandProtocol::sendCommand(int id) {
    BusyScope busy(cursor_);
    return exchange(id);
}

int CommandProtocol::exchange(int id) {
    if (id == toInt(CommandId::ReadTrace) || id == toInt(CommandId::ReadDetailedTrace))
        lastTrace_ = {};
    auto text = buildCommandText(id, settings_, options_, state_);
    if (!text) return 0;
    // The program is ending: no command goes out, and none is waited for.
    if (link_.stopRequested()) {
        link_.setReplyText(kReadError);
        return 0;
    }
    link_.setTransmitText(*text);

    // Only this command's own write counts: clear any older error text first.
    // (A literal, not {}: a null text must not reach memcpy.)
    link_.setReplyText("");
    link_.writeTransmitBuffer();
    if (link_.replyText() == kWriteError) {
        link_.closePort();
        link_.busyWait(kPortReopenWaitMs);
        link_.openPort();
        link_.busyWait(kPortReopenWaitMs);
        return 0;
    }

    const bool pointsCut = !readReplyOf(id);
    std::string_view reply = link_.replyText();
    if (startsNoCase(reply, kReadError) || startsNoCase(reply, "ERR")) return 0;

    if (isQueryId(id)) {
        decodeQueryReply(id, reply, settings_, options_);
        return 1;
    }
    switch (static_cast<CommandId>(id)) {
        case CommandId::ReadMeasurementResult:
            return 1;
        // A record whose points the line cut off is no trace: the last good
        // one stays, rather than half a trace ending on a broken point.
        case CommandId::ReadTrace:
            if (pointsCut) return 0;
            parseTraceRecord(kTracePoints);
            return 1;
        case CommandId::ReadDetailedTrace:
            if (pointsCut) return 0;
            parseTraceRecord(kDetailedTracePoints);
            return 1;
        case CommandId::ReadVersion:
            decodeVersion(reply);
            return 1;
        case CommandId::ReadModel:
            decodeModel(reply);
            return 1;
        default:
            return startsNoCase(reply, "OK") ? 1 : 0;
    }
}

bool CommandProtocol::readReplyOf(int id) {
    // The read ends where this command's reply does. The screen dump that
    // answers PRT is no line of text: only the chunk rule ends it.
    switch (static_cast<CommandId>(id)) {
        case CommandId::ReadTrace:
        case CommandId::ReadDetailedTrace: {
            TraceRecordEnd end(id == toInt(CommandId::ReadTrace) ? kTracePoints
                                                                 : kDetailedTracePoints);
            link_.readReply(end);
            return !end.pointsCut();
        }
        case CommandId::HardCopy:
            link_.readReply();
            return true;
        default:
            link_.readReply(LineReplyEnd{});
            return true;
    }
}

void CommandProtocol::parseTraceRecord(int points) {
    std::span<std::uint8_t> live;
    if (tracePoints_) live = tracePoints_->activeTracePoints();
    lastTrace_ = rfv::parseTraceRecord(link_.replyText(), points, options_.model, record_, live,
                                       state_.unchangedTraceCount);
}

void CommandProtocol::decodeVersion(std::string_view reply) {
    std::size_t offset = versionOffset(reply);
    // A reply shorter than the offset gives an empty version.
    std::string_view version = offset < reply.size() ? reply.substr(offset) : std::string_view{};
    assignCapped(state_.instrumentVersion, version, kInstrumentVersionMax);
    if (!state_.instrumentVersion.empty() && state_.instrumentVersion.back() == 'E')
        options_.model = kModelKva710E;
}

void CommandProtocol::decodeModel(std::string_view reply) {
    // "KVA710E" gives 0 here; the version reply tells the E model.
    if (startsNoCase(reply, "KVA710"))
        options_.model = kModelKva710;
    else if (startsNoCase(reply, "KVA730"))
        options_.model = kModelKva730;
}

void CommandProtocol::showConnectionError() {
    std::string text;
    if (link_.replyText() == kWriteError) {
        text = "A COM port has not been opened.";
    } else {
        text = "Please check connection with ";
        text.append(modelName(options_.model)).append(".");
    }
    // Why the port did not open, which otherwise only standard error hears.
    if (const std::string& failure = link_.openFailure(); !failure.empty())
        text.append("\n\nThe port could not be opened: ").append(failure).append(".");
    if (const std::string& denied = link_.deniedDevice(); !denied.empty())
        text.append("\n\n").append(
            permissionHint(denied, accessOf_ ? accessOf_(denied) : DeviceAccess{}));
    messages_.messageBox(text, std::string(kCaption), MessageIcon::Warning);
}

}  // namespace rfv
