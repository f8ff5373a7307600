#include "files/memory_transfer.h"

#include <algorithm>
#include <cstdio>

namespace rfv {

namespace {

// The reply buffer as the receive loops fill it: L bytes held, always
// followed by a NUL, so no older reply shows through a read that brought
// nothing.
class MemoryText {
public:
    explicit MemoryText(SerialLink& link) : link_(link) { forget(); }

    // Reads at most one block, never more than the room left.
    int read() {
        const int want = std::min(kMemoryBlock, kReplyCapacity - length_);
        const int got = want > 0 ? link_.readRaw(link_.replyData() + length_, want) : 0;
        length_ += got;
        received_ += got;
        link_.replyData()[length_] = 0;
        if (length_ >= kReplyCapacity) full_ = true;
        return got;
    }
    void forget() {
        length_ = 0;
        link_.replyData()[0] = 0;
    }
    std::string_view text() const {
        return {reinterpret_cast<const char*>(link_.replyData()),
                static_cast<std::size_t>(length_)};
    }
    bool hasParam() const { return findText(text(), "PARAM") >= 0; }
    bool refused() const { return length_ >= 3 && sameStartNoCase(text(), "ERR", 3) == 0; }
    bool full() const { return full_; }
    bool nothing() const { return received_ == 0; }
    // A stream that never stops is cut off once a buffer's worth has come.
    bool endless() const { return received_ >= kReplyCapacity; }

    MemoryReply finish() {
        std::uint8_t* b = link_.replyData();
        if (length_ >= 2 && b[length_ - 2] == '\r' && b[length_ - 1] == '\n') {
            b[length_ - 2] = 0;
            b[length_ - 1] = 0;
            length_ -= 2;
        }
        link_.setReplyLength(length_);
        if (!hasParam()) return nothing() ? MemoryReply::Nothing : MemoryReply::NoParam;
        if (full_ || !isCompleteMemoryText(text())) return MemoryReply::Partial;
        return MemoryReply::Complete;
    }

private:
    SerialLink& link_;
    int length_ = 0;
    int received_ = 0;
    bool full_ = false;
};

}  // namespace

std::string memoryRequestText(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "SRS%02d\r\n", number);
    return text;
}

bool requestMemory(SerialLink& link, int number) {
    link.setTransmitText(memoryRequestText(number));
    // Only this write's own failure counts.
    link.setReplyText("");
    link.writeTransmitBuffer();
    return link.replyText() != kWriteError;
}

MemoryReply receiveMemoryToLoad(SerialLink& link) {
    MemoryText m(link);
    for (;;) {
        bool param = false;
        for (int r = 0; r < kLoadReadsForParam && !param; ++r) {
            m.read();
            param = m.hasParam();
            if (param) break;
            if (m.refused()) {
                m.finish();
                return MemoryReply::Refused;
            }
            m.forget();
        }
        if (!param) return m.finish();
        link.busyWait(kLoadBlockWaitMs);
        if (m.read() != kMemoryBlock || m.full()) break;
    }
    return m.finish();
}

MemoryReply receiveMemoryToSave(SerialLink& link) {
    MemoryText m(link);
    for (;;) {
        m.read();
        if (!m.hasParam()) m.forget();
        link.busyWait(kSaveBlockWaitMs);
        if (m.read() != kMemoryBlock || m.full()) break;
        if (m.endless()) {
            // Cut off: whatever arrived is not a memory.
            m.finish();
            return MemoryReply::Partial;
        }
    }
    return m.finish();
}

bool isCompleteMemoryText(std::string_view text) {
    // The record parser reads up to the first NUL; so does this judgement.
    text = text.substr(0, text.find('\0'));
    const int param = findText(text, "PARAM");
    if (param < 0) return false;
    const std::size_t trace = text.find("TRACE", static_cast<std::size_t>(param));
    if (trace == std::string_view::npos) return false;
    // Points as the record parser takes them: two digits and a separator each,
    // characters below "0" between them skipped.
    int points = 0;
    for (std::size_t p = trace + 5; p < text.size() && points <= kMemoryPoints;) {
        if (static_cast<signed char>(text[p]) < '0') {
            ++p;
            continue;
        }
        ++points;
        p += 3;
    }
    return points > kMemoryPoints;
}

std::string clearCommandText(MemoryPart part, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%d\r\n", part == MemoryPart::Param ? "MCLRS" : "MCLRW",
                  number + 1);
    return text;
}

std::string clearAllCommandText(MemoryPart part) {
    return part == MemoryPart::Param ? "MCLRSALL\r\n" : "MCLRWALL\r\n";
}

std::string numberedFileName(std::string_view path, int number) {
    const std::size_t cut = path.size() >= 4 ? path.size() - 4 : 0;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string(path.substr(0, cut)) + digits + std::string(path.substr(cut));
}

std::string deleteProgressText(int n, int start, int end) {
    const int percent =
        end == start ? 100 : static_cast<int>(double(n - start) / double(end - start) * 100);
    char text[48];
    std::snprintf(text, sizeof text, "Please wait... %2d%%", percent);
    return text;
}

}  // namespace rfv
