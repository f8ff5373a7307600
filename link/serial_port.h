#pragma once
// The serial device seam: the POSIX implementation talks to a tty, tests use
// a scripted peer.
#include <cstdint>
#include <string>

namespace rfv {

// One read request of N bytes returns when N bytes have arrived, when more than
// intervalMs passes between two bytes after the first one, or when
// perByteMs * N + constantMs has passed since the request. 0 switches the
// interval or the per-byte part off.
struct ReadTimeouts {
    int intervalMs = 0;
    int perByteMs = 0;
    int constantMs = 0;
    bool operator==(const ReadTimeouts&) const = default;
};

// Asked by a read each time bytes have come in: whether the caller now has all
// it waits for, so the read returns without waiting out its time-outs.
class ReadDone {
public:
    // got: the bytes this request has brought so far, at least 1.
    virtual bool enough(int got) = 0;

protected:
    ~ReadDone() = default;
};

struct WriteTimeouts {
    int perByteMs = 2;
    int constantMs = 30;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens the device exclusively in raw 8N1 without flow control, DTR and RTS
    // asserted where the device has them. On failure the port stays closed and
    // error() tells why.
    virtual bool open(const std::string& device, int baud) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) = 0;
    // Returns the bytes read (0 on time-out or when closed).
    virtual int read(std::uint8_t* dst, int max) = 0;
    // As read, and returns also as soon as done.enough holds. A port that
    // cannot ask returns by its time-outs alone, as read does.
    virtual int readUntil(std::uint8_t* dst, int max, ReadDone& done) {
        (void)done;
        return read(dst, max);
    }
    // The bytes that have arrived and wait unread, at most max, without
    // waiting for more: 0 when none waits, when closed, or when the port
    // cannot tell (a read then waits for them by its time-outs).
    virtual int readWaiting(std::uint8_t* dst, int max) {
        (void)dst;
        (void)max;
        return 0;
    }
    // Returns the bytes written (0 when closed or nothing could be written).
    virtual int write(const std::uint8_t* src, int n) = 0;
    // Drops the bytes that have arrived and not been read, without waiting for
    // more; returns how many were dropped (0 when closed).
    virtual int discardInput() = 0;
    virtual std::string error() const { return {}; }
    // Whether the last open failed because the user may not open the device.
    virtual bool accessDenied() const { return false; }
};

}  // namespace rfv
