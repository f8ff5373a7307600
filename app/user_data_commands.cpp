#include "app/user_data_commands.h"

#include "app/file_filter_list.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "files/user_data.h"
#include "link/command_text.h"
#include "link/serial_link.h"

namespace rfv {

namespace {

void show(Dialogs& dialogs, const UserDataMessage& m) {
    dialogs.messageBox(m.text, std::string(m.caption),
                       m.icon == UserDataMessage::Icon::Information ? MessageIcon::Information
                                                                    : MessageIcon::Warning);
}

}  // namespace

UserDataCommands::UserDataCommands(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {
    UserCorrectionTables& tables = ctx_.userTables;
    ctx_.settingsStore.setUserDataParser([&tables](int which, std::string_view text) {
        if (which == kEfUserData) parseUserData(text, tables.antenna);
        if (which == kMfUserData) parseUserData(text, tables.probe);
    });
}

UserDataCommands::~UserDataCommands() {
    ctx_.settingsStore.setUserDataParser({});
}

void UserDataCommands::writeEfUserData() {
    write(kWriteEfUserData);
}
void UserDataCommands::writeMfUserData() {
    write(kWriteMfUserData);
}

bool UserDataCommands::sendDirectly(int commandId) {
    SerialLink& link = ctx_.link;
    const std::optional<std::string> line =
        buildCommandText(commandId, ctx_.settings, ctx_.options, ctx_.linkState);
    if (!line) return false;
    // An older reply must not pass for this write's outcome.
    link.setReplyText("");
    link.setTransmitText(*line);
    link.writeTransmitBuffer();
    if (sameStartNoCase(link.replyText(), kWriteError, static_cast<int>(kWriteError.size())) == 0)
        return false;
    link.readReply(LineReplyEnd{});
    const std::string_view reply = link.replyText();
    return sameStartNoCase(reply, kReadError, static_cast<int>(kReadError.size())) != 0 &&
           sameStart(reply, "ERR", 3) != 0;
}

void UserDataCommands::write(const UserDataCommand& command) {
    FileChooserRequest request;
    request.filters = fileFilterList(command.fileFilter);
    const std::optional<std::string> path = ctx_.dialogs.openFile(request);
    if (!path) return;
    const UserDataText loaded = loadUserDataFile(*path);
    if (loaded.error) {
        show(ctx_.dialogs, *loaded.error);
        return;
    }
    storeUserData(command, loaded.text, ctx_.options, ctx_.userTables);

    view_.pauseCapture();
    // The line goes out directly, not through sendCommand: only "Write error",
    // "Read error" and "ERR" fail it, and a failed write does not re-open the
    // port. After a failure the capture stays paused: the next exchange starts
    // a new one.
    if (!sendDirectly(command.commandId)) {
        show(ctx_.dialogs, userDataConnectionError(ctx_.options.model));
        return;
    }
    show(ctx_.dialogs, userDataSent());
    view_.resumeCapture();
}

}  // namespace rfv
