#pragma once
// Recordings (.rfvrec): every sweep as it came, in self-delimiting chunks of
// zlib-compressed records, each chunk with its length and CRC-32, so that a
// file cut short (the program killed, the power gone) still opens up to its
// last whole chunk. The writer sends a chunk out at least once a second.
// The layout is docs/recording-format.md; this is its one reader and writer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/sweep_shape.h"

namespace rfv {

inline constexpr std::string_view kRecordingExtension = "rfvrec";
inline constexpr std::uint16_t kRecordingVersion = 1;

// "rfv520-YYYYMMDD-HHMMSS.rfvrec" for a moment of the user's calendar.
std::string recordingFileName(const std::tm& when);

namespace recording_layout {
inline constexpr std::size_t kFileHeaderSize = 16;   // magic 8, version 2, size 2, CRC 4
inline constexpr std::size_t kChunkHeaderSize = 16;  // magic 4, lengths 4 + 4, CRC 4
inline constexpr std::size_t kShapeRecordSize = 77;  // tag + fields
inline constexpr std::size_t kSweepRecordHead = 13;  // tag, time 8, points 4
// A writer sends a chunk out before it grows past this; a reader refuses larger ones.
inline constexpr std::size_t kChunkBodyMax = std::size_t{1} << 20;
inline constexpr std::size_t kChunkBodyLimit = std::size_t{16} << 20;
inline constexpr std::int64_t kFlushIntervalMs = 1000;
// A reader indexes at most this many sweeps (a day at 100 sweeps a second).
inline constexpr std::size_t kSweepsRead = 10'000'000;
}  // namespace recording_layout

// Where the writer's bytes go: a file, or memory for tests.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    // All of bytes, or false (why tells).
    virtual bool write(std::span<const std::uint8_t> bytes, std::string& why) = 0;
    // To the disk: a power cut loses nothing written before.
    virtual bool sync(std::string& why) = 0;
};

// Into the caller's bytes (tests, checks of what a reader took).
std::unique_ptr<RecordingSink> memoryRecordingSink(std::vector<std::uint8_t>& bytes);

class RecordingWriter {
public:
    RecordingWriter();
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // A new file at path (an existing one is replaced), its header written.
    bool open(const std::string& path);
    // Into a sink of the caller's.
    bool open(std::unique_ptr<RecordingSink> sink);
    bool isOpen() const { return sink_ != nullptr; }
    const std::string& path() const { return path_; }

    // Keeps the sweep; a chunk goes out once the oldest sweep kept is a second
    // old by nowMs (the monotonic clock) or the chunk is full.
    bool add(const SweepView& sweep, std::int64_t nowMs);
    // Sends out what is kept (the once-a-second timer and close).
    bool flush();
    // Flushes and closes; true when everything reached the file.
    bool close();

    // Why the last call failed.
    const std::string& error() const { return error_; }
    std::uint64_t sweepsWritten() const { return sweeps_; }
    std::uint64_t bytesWritten() const { return bytes_; }

private:
    bool start();
    void putShape(const SweepShape& shape);
    bool fail(std::string why);

    std::unique_ptr<RecordingSink> sink_;
    std::string path_;
    std::string error_;
    std::vector<std::uint8_t> body_;
    std::vector<std::uint8_t> out_;
    bool hasShape_ = false;
    bool shapeInChunk_ = false;
    SweepShape shape_;
    std::int64_t pendingSinceMs_ = 0;
    std::uint64_t sweeps_ = 0;
    std::uint64_t pendingSweeps_ = 0;
    std::uint64_t bytes_ = 0;
};

// Where the reader's bytes come from.
class RecordingSource {
public:
    virtual ~RecordingSource() = default;
    virtual std::uint64_t size() const = 0;
    // Exactly out.size() bytes from offset, or false.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};
std::unique_ptr<RecordingSource> memoryRecordingSource(std::vector<std::uint8_t> bytes);

// A recording opened: every sweep's time and shape indexed, the levels read
// from the file when asked for. Sweep numbers run from 0.
class RecordingReader final : public SweepSource {
public:
    // At most sweepLimit sweeps are indexed, whatever a file of well-packed
    // chunks claims.
    explicit RecordingReader(std::size_t sweepLimit = recording_layout::kSweepsRead);
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    bool open(const std::string& path);
    bool open(std::unique_ptr<RecordingSource> source);
    void close();
    bool isOpen() const { return source_ != nullptr; }
    // Why open failed.
    const std::string& error() const { return error_; }
    // Not empty when the recording ends early: how much could not be read.
    const std::string& warning() const { return warning_; }
    std::uint64_t lostBytes() const { return lostBytes_; }

    std::size_t sweepCount() const { return sweeps_.size(); }
    std::size_t segmentCount() const { return shapes_.size(); }
    const SweepShape& segmentShape(std::size_t segment) const { return shapes_[segment]; }
    std::int64_t timeOf(std::size_t index) const { return sweeps_[index].timeUtcMs; }
    std::size_t segmentOf(std::size_t index) const { return sweeps_[index].segment; }
    // The last sweep at or before t (the first when t is before it).
    std::size_t indexAtTime(std::int64_t t) const;

    // The view stays valid until the sweep after the next one is read.
    SweepView sweep(std::uint64_t index) const override;

private:
    struct Chunk {
        std::uint64_t offset;  // of the compressed body in the file
        std::uint32_t compressed;
        std::uint32_t size;
    };
    struct Entry {
        std::int64_t timeUtcMs;
        std::uint32_t chunk;
        std::uint32_t at;  // offset of the levels in the chunk's body
        std::uint32_t segment;
    };
    // Two sweeps may be in use at once (the holds read the one leaving their
    // window while holding the newest), and their chunks decoded.
    struct Body {
        std::uint32_t chunk = UINT32_MAX;
        std::vector<std::uint8_t> bytes;
        std::uint64_t used = 0;
    };
    struct Levels {
        std::uint64_t index = UINT64_MAX;
        std::vector<float> values;
        std::uint64_t used = 0;
    };
    const Body* body(std::uint32_t chunk) const;
    bool readChunk(std::size_t chunk, std::vector<std::uint8_t>& body) const;
    bool fail(std::string why);

    std::size_t sweepLimit_;
    std::unique_ptr<RecordingSource> source_;
    std::string error_, warning_;
    std::uint64_t lostBytes_ = 0;
    std::vector<Chunk> chunks_;
    std::vector<Entry> sweeps_;
    std::vector<SweepShape> shapes_;
    mutable std::array<Body, 2> bodies_;
    mutable std::array<Levels, 2> levels_;
    mutable std::uint64_t uses_ = 0;
    mutable std::vector<std::uint8_t> compressed_;
};

}  // namespace rfv
