#pragma once
// A fuzzer's bytes taken apart: a few small choices from the front, the rest
// as the text under test.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rfv::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // One byte from the front, 0 when none is left.
    std::uint8_t takeByte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    // A value in 0 .. n-1 from one byte.
    int choose(int n) { return n <= 0 ? 0 : takeByte() % n; }
    // Up to max bytes from the front.
    std::string_view takeText(std::size_t max) {
        std::size_t n = max < size_ ? max : size_;
        std::string_view t(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return t;
    }
    std::string_view rest() { return takeText(size_); }
    std::size_t remaining() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace rfv::fuzz
