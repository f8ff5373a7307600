/*
 * Passes each call on to the wrapped port and, for the three kinds of read, appends the size asked
 * for and the result to one list in call order. A test reads through it, then inspects requests(),
 * with clear() between phases.
 */
#pragma once
// Wraps another SerialPort and records every read request: how many bytes
// were asked for and how many came back.
#include <vector>

#include "link/serial_port.h"

namespace rfv::test {

// The defaulted comparison lets a test compare a whole list of requests at once.
struct ReadRequest {
    int asked = 0;
    int got = 0;
    bool operator==(const ReadRequest&) const = default;
};

class CountingSerialPort final : public SerialPort {
public:
    // Keeps a reference and owns nothing: the inner port must outlive this object.
    explicit CountingSerialPort(SerialPort& inner) : inner_(inner) {}

    bool open(const std::string& device, int baud) override { return inner_.open(device, baud); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    void setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) override {
        inner_.setTimeouts(read, write);
    }
    int read(std::uint8_t* dst, int max) override {
        int got = inner_.read(dst, max);
        requests_.push_back({max, got});
        return got;
    }
    // Counts as one request, however many reads the inner port makes of its own to fulfil it.
    int readUntil(std::uint8_t* dst, int max, ReadDone& done) override {
        int got = inner_.readUntil(dst, max, done);
        requests_.push_back({max, got});
        return got;
    }
    int readWaiting(std::uint8_t* dst, int max) override {
        int got = inner_.readWaiting(dst, max);
        requests_.push_back({max, got});
        return got;
    }
    int write(const std::uint8_t* src, int n) override { return inner_.write(src, n); }
    int discardInput() override { return inner_.discardInput(); }
    std::string error() const override { return inner_.error(); }

    const std::vector<ReadRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

private:
    SerialPort& inner_;
    std::vector<ReadRequest> requests_;
};

}  // namespace rfv::test
