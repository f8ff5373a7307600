#pragma once
// The two things the link layer shows the user: message boxes and the busy
// cursor around an exchange. The desktop implements both.
#include <string>

namespace rfv {

enum class MessageIcon { Warning, Error, Information };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void messageBox(const std::string& text, const std::string& caption,
                            MessageIcon icon) = 0;
};

// The busy (wait) cursor over the whole program, shown around long exchanges.
class BusyCursor {
public:
    virtual ~BusyCursor() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};

// Shows the busy cursor for a scope.
class BusyScope {
public:
    explicit BusyScope(BusyCursor& c) : c_(c) { c_.begin(); }
    ~BusyScope() { c_.end(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyCursor& c_;
};

}  // namespace rfv
