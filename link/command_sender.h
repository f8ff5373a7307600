#pragma once
// The numbered command and query layer as the view uses it. The protocol
// implements it; tests answer from a script.

namespace rfv {

class CommandSender {
public:
    virtual ~CommandSender() = default;
    // Sends command or query id built from the shared records and, for a
    // query, stores the answer in its field. 1 on success, 0 on failure.
    virtual int sendCommand(int id) = 0;
    // "Please check connection with %s." / "Communication error".
    virtual void showConnectionError() = 0;
};

}  // namespace rfv
