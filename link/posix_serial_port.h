/*
 * Runs a serial line through one non-blocking descriptor, which the object owns from a successful
 * open() until close() or destruction. Waiting is done with poll against the limits given to
 * setTimeouts(), so those belong before the first timed read or write. read() and readUntil()
 * share readFor().
 */
#pragma once
// SerialPort on a POSIX tty (termios + poll).
#include <string>

#include "link/serial_port.h"

namespace rfv {

class PosixSerialPort final : public SerialPort {
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    // A copy would close the same descriptor a second time.
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    bool open(const std::string& device, int baud) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    void setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) override;
    int read(std::uint8_t* dst, int max) override { return readFor(dst, max, nullptr); }
    int readUntil(std::uint8_t* dst, int max, ReadDone& done) override {
        return readFor(dst, max, &done);
    }
    int readWaiting(std::uint8_t* dst, int max) override;
    int write(const std::uint8_t* src, int n) override;
    int discardInput() override;
    std::string error() const override { return error_; }
    bool accessDenied() const override { return accessDenied_; }
    // The open tty's descriptor, for a watch on its input; -1 when closed.
    int descriptor() const { return fd_; }

private:
    int readFor(std::uint8_t* dst, int max, ReadDone* done);

    int fd_ = -1;
    ReadTimeouts read_{};
    WriteTimeouts write_{};
    // Set by a failed open() and cleared by a successful one; reads and writes leave it alone.
    std::string error_;
    bool accessDenied_ = false;
};

}  // namespace rfv
