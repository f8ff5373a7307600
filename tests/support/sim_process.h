#pragma once
// Starts kva-sim for a test: on a link in a temporary folder, waiting until it
// has printed its device path; stopped with SIGTERM when the object goes.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace rfv::test {

class SimProcess {
public:
    // Starts the simulator with the extra options (for example {"--model",
    // "KVA710E", "--baud", "0"}). Nothing when it did not come up within the
    // time-out; why() then says why.
    static std::unique_ptr<SimProcess> start(const std::vector<std::string>& options,
                                             std::string* why = nullptr, int timeoutMs = 5000);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& link() const { return link_; }      // the symbolic link
    const std::string& device() const { return device_; }  // the pseudo-terminal it names
    const std::string& folder() const { return folder_; }  // the temporary folder
    pid_t pid() const { return pid_; }
    // Sends SIGTERM and waits for the end; the exit status, or -1.
    int stop();

    // Where kva-sim is, as built.
    static std::string program();

private:
    SimProcess() = default;
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string folder_, link_, device_;
};

// A raw, exclusive connection to the simulator's line, as the program makes it.
class SimLine {
public:
    explicit SimLine(const std::string& path);
    ~SimLine();
    SimLine(const SimLine&) = delete;
    SimLine& operator=(const SimLine&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void close();
    bool write(const std::string& bytes);
    // Everything that arrives until the line has been quiet for quietMs, or
    // until totalMs have passed.
    std::string read(int quietMs = 150, int totalMs = 3000);
    // Reads until at least n bytes have arrived, or totalMs have passed.
    std::string readBytes(std::size_t n, int totalMs = 5000);
    // Sends a command line (CR LF added) and reads its reply.
    std::string exchange(const std::string& line, int quietMs = 150, int totalMs = 3000);

private:
    int fd_ = -1;
};

}  // namespace rfv::test
