#pragma once
// The File menu commands "Write E/F User Data(&E)..." and "Write M/F User
// Data(&M)...": load a user antenna or probe text from a file, keep and parse
// it, and send it to the instrument. Also feeds the user data texts read from
// the settings file into the user correction tables.
namespace rfv {

struct ViewContext;
class CRFV520View;
struct UserDataCommand;

class UserDataCommands {
public:
    // Hands the settings store the parser of the user data lines; the
    // destructor takes it back.
    UserDataCommands(ViewContext& ctx, CRFV520View& view);
    ~UserDataCommands();
    UserDataCommands(const UserDataCommands&) = delete;
    UserDataCommands& operator=(const UserDataCommands&) = delete;

    void writeEfUserData();
    void writeMfUserData();

private:
    void write(const UserDataCommand& command);
    // Sends command 120 or 122 with the stored text; false when it failed.
    bool sendDirectly(int commandId);

    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv
