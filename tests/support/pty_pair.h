#pragma once
// A real pseudo-terminal pair with a scripted peer on the master side, so that
// code under test talks to slavePath() through the real tty stack (termios,
// poll, exclusive open) while a thread plays the instrument.
//
//   PtyPair pty;                                   // check pty.ok()
//   pty.answerLines([](const std::string& line) {  // line without CR LF
//       return line == "SPAN?" ? std::string("20M\r\n") : std::string();
//   });
//   PosixSerialPort port;  port.open(pty.slavePath(), 9600);
//
// or with a free script: pty.run([](PtyPeer& peer) { peer.write("ERR\r\n"); });
// Scripts and handlers run on the peer thread. Only one script runs at a time;
// run() and answerLines() stop the previous one, the destructor stops the last
// (so whatever a script captures by reference must outlive the pair, or the
// test calls stop() first). Everything the peer received is kept in
// received(). Both sides start in raw mode, and the pair holds a slave
// descriptor of its own for its whole life, so the master never sees a
// hang-up while the port under test is closed and slaveExclusive() can ask
// the tty for its exclusive flag.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace rfv::test {

class PtyPeer {
public:
    // False once the pair asks the script to end.
    bool running() const { return !stop_->load(); }
    // Reads up to and including the next LF; empty on time-out or stop.
    std::string readLine(int timeoutMs = 5000);
    // Writes all bytes unless the pair stops first; false when stopped.
    bool write(std::string_view bytes);
    // Sleeps, waking early when the pair stops.
    void pause(int ms);

private:
    friend class PtyPair;
    PtyPeer(int master, std::atomic<bool>* stop, std::mutex* mutex, std::string* received)
        : master_(master), stop_(stop), mutex_(mutex), received_(received) {}
    int master_;
    std::atomic<bool>* stop_;
    std::mutex* mutex_;
    std::string* received_;
    std::string pending_;
};

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && heldSlave_ >= 0; }
    const std::string& error() const { return error_; }
    const std::string& slavePath() const { return slavePath_; }

    // Starts a script on the peer thread.
    void run(std::function<void(PtyPeer&)> script);
    // A peer that answers every line it receives (CR LF stripped) with what the
    // handler returns; an empty answer sends nothing.
    void answerLines(std::function<std::string(const std::string&)> handler);
    // Asks the script to end and waits for it.
    void stop();

    std::string received() const;
    // Waits until the peer has received at least n bytes; false on time-out.
    bool waitUntilReceived(std::size_t n, int timeoutMs = 2000) const;
    // The pair's own slave descriptor, for reading or changing the tty settings.
    int slaveFd() const { return heldSlave_; }
    // The tty's exclusive-open flag (TIOCGEXCL); -1 when it cannot be read.
    int slaveExclusive() const;

private:
    int master_ = -1;
    int heldSlave_ = -1;
    std::string slavePath_;
    std::string error_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

}  // namespace rfv::test
