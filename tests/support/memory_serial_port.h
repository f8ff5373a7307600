#pragma once
// SerialPort in memory: reads are served from the bytes fed in, writes are
// kept. A read returns at once with what is there (up to the request), and
// with 0 when nothing is left, as a real port does after its time-out.
#include <string>
#include <string_view>

#include "link/serial_port.h"

namespace rfv::test {

class MemorySerialPort final : public SerialPort {
public:
    bool open(const std::string& device, int baud) override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) override;
    int read(std::uint8_t* dst, int max) override;
    int readWaiting(std::uint8_t* dst, int max) override { return read(dst, max); }
    int write(const std::uint8_t* src, int n) override;
    // Everything fed and not yet read counts as arrived unasked.
    int discardInput() override;

    // Bytes that arrive for the next reads.
    void feed(std::string_view bytes) { incoming_.append(bytes); }
    // Serves everything fed so far once more from the start.
    void rewind() { readPos_ = 0; }
    void failNextOpen(std::string why = "No such file or directory") {
        failOpen_ = true;
        error_ = std::move(why);
    }
    std::string error() const override { return error_; }

    const std::string& written() const { return written_; }
    const std::string& device() const { return device_; }
    int baud() const { return baud_; }
    const ReadTimeouts& readTimeouts() const { return read_; }
    const WriteTimeouts& writeTimeouts() const { return write_; }

private:
    bool open_ = false;
    bool failOpen_ = false;
    std::string error_;
    std::string device_;
    int baud_ = 0;
    ReadTimeouts read_{};
    WriteTimeouts write_{};
    std::string incoming_;
    std::size_t readPos_ = 0;
    std::string written_;
};

}  // namespace rfv::test
