#pragma once
// A scripted analyzer behind the port seam for the view's tests.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "link/serial_port.h"

namespace rfv::test {

// The instrument's end of the line: answers every line it is sent from a
// table (anything not in it gets "OK"), keeps the bytes written, and lets a
// test make bytes arrive at any time, as a finished sweep's "COMP" or a late
// reply does.
class InstrumentPort final : public SerialPort {
public:
    bool open(const std::string&, int) override {
        ++opens;
        return open_ = !openFails;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        if (!open_ || max <= 0) return 0;
        int n = std::min(max, static_cast<int>(pending_.size()));
        std::memcpy(dst, pending_.data(), static_cast<std::size_t>(n));
        pending_.erase(0, static_cast<std::size_t>(n));
        pending_ += afterRead_;
        afterRead_.clear();
        return n;
    }
    int write(const std::uint8_t* src, int n) override {
        if (!open_ || n <= 0) return 0;
        std::string text(reinterpret_cast<const char*>(src), static_cast<std::size_t>(n));
        if (text == failOnce) {
            failOnce.clear();
            ++failedWrites;
            return 0;
        }
        written_ += text;
        for (char c : text) {
            line_ += c;
            if (c != '\n') continue;
            auto it = answers.find(line_);
            pending_ += it != answers.end() ? it->second : fallback;
            if (onLine) onLine(line_);
            line_.clear();
        }
        return n;
    }

    int discardInput() override {
        if (!open_) return 0;
        const int n = static_cast<int>(pending_.size());
        pending_.clear();
        return n;
    }

    void arrive(std::string_view bytes) { pending_ += bytes; }
    // Bytes that arrive just after the next read has returned: too late for it.
    void arriveAfterNextRead(std::string_view bytes) { afterRead_ += bytes; }
    const std::string& pending() const { return pending_; }
    const std::string& written() const { return written_; }
    std::string takeWritten() {
        std::string w = std::move(written_);
        written_.clear();
        return w;
    }

    std::map<std::string, std::string> answers;
    std::string fallback = "OK\r\n";
    std::string failOnce;  // the next write of exactly this text transfers nothing
    int failedWrites = 0;
    int opens = 0;
    bool openFails = false;  // the device is not there
    std::function<void(const std::string& line)> onLine;

private:
    bool open_ = false;
    std::string pending_, written_, line_, afterRead_;
};

}  // namespace rfv::test
