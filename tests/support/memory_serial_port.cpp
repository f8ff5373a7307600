/*
 * Serves reads from one growing string and a position in it. Reading and discarding only move
 * readPos_ and erase nothing, which is why rewind() can serve the same bytes again.
 */
#include "tests/support/memory_serial_port.h"

#include <algorithm>
#include <cstring>

namespace rfv::test {

bool MemorySerialPort::open(const std::string& device, int baud) {
    // The failure is used up by one attempt, so the next open succeeds.
    if (failOpen_) {
        failOpen_ = false;
        return false;
    }
    open_ = true;
    device_ = device;
    baud_ = baud;
    return true;
}

void MemorySerialPort::setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) {
    read_ = read;
    write_ = write;
}

int MemorySerialPort::read(std::uint8_t* dst, int max) {
    if (!open_ || max <= 0) return 0;
    // readPos_ stays within the string's size, so the subtraction cannot wrap; with nothing left n
    // is 0.
    std::size_t n = std::min(static_cast<std::size_t>(max), incoming_.size() - readPos_);
    std::memcpy(dst, incoming_.data() + readPos_, n);
    readPos_ += n;
    return static_cast<int>(n);
}

int MemorySerialPort::discardInput() {
    if (!open_) return 0;
    const int n = static_cast<int>(incoming_.size() - readPos_);
    readPos_ = incoming_.size();
    return n;
}

int MemorySerialPort::write(const std::uint8_t* src, int n) {
    if (!open_ || n <= 0) return 0;
    written_.append(reinterpret_cast<const char*>(src), static_cast<std::size_t>(n));
    return n;
}

}  // namespace rfv::test
