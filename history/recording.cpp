/*
 * Writes sweeps into a chunked, compressed recording and reads them back by number. The writer
 * gathers shape and sweep records in body_, and flush packs them into a chunk that is written and
 * synced as a unit. On opening, the reader unpacks and checks the chunks in order, keeps an index
 * of where the levels lie, and stops at the first chunk it can't accept, leaving a warning. Later
 * reads go through two small caches, one of unpacked chunks and one of decoded levels. Sinks and
 * sources hide whether the bytes live in a file or in memory.
 */
#include "history/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "history/utc_time.h"
#include "model/file_read.h"

namespace rfv {

namespace {

namespace L = recording_layout;

constexpr std::uint8_t kFileMagic[8] = {'R', 'F', 'V', 'R', 'E', 'C', 0x1A, '\n'};
constexpr std::uint8_t kChunkMagic[4] = {'R', 'F', 'V', 'C'};
constexpr std::uint8_t kShapeTag = 'S';
constexpr std::uint8_t kSweepTag = 'W';
// Fast: a chunk is compressed within the cycle that sends it.
constexpr int kCompressionLevel = Z_BEST_SPEED;

// Numbers are stored low byte first whatever the machine's own order: 0x0102 becomes 02 01.
void putU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void putU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t getU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t getU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // Widened before the shift: a plain byte would become a signed int, and one of 0x80 or more
    // moved up by 24 bits would not fit it.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{p[i]} << (8 * i);
    return v;
}
std::uint64_t getU64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{p[i]} << (8 * i);
    return v;
}

// The CRC of a followed by b, as if they lay together. A chunk needs this because its CRC field
// sits between the two covered parts, and the reader holds them in separate buffers.
std::uint32_t crcOf(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b = {}) {
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, a.data(), static_cast<uInt>(a.size()));
    if (!b.empty()) c = crc32(c, b.data(), static_cast<uInt>(b.size()));
    return static_cast<std::uint32_t>(c);
}

// Holds a reference to the vector, not a pointer into its data, so other code may grow the same
// vector between calls, as appendLevels does in add.
class Appender {
public:
    explicit Appender(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }

private:
    std::vector<std::uint8_t>& out_;
};

// The reading calls check nothing: ask has() for the bytes first. That keeps at_ within the input,
// which has() itself relies on when it subtracts.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> in) : in_(in) {}
    bool has(std::size_t n) const { return in_.size() - at_ >= n; }
    std::size_t at() const { return at_; }
    void skip(std::size_t n) { at_ += n; }
    std::uint8_t u8() { return in_[at_++]; }
    std::uint32_t u32() {
        const std::uint32_t v = getU32(in_.data() + at_);
        at_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64() {
        const std::uint64_t v = getU64(in_.data() + at_);
        at_ += 8;
        return v;
    }
    double f64() { return std::bit_cast<double>(u64()); }

private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

// The order and widths here are the file format, and readShape must mirror them. The tag, eleven
// 4-byte and four 8-byte fields make 1 + 44 + 32 = 77 bytes, which is kShapeRecordSize; a changed
// field must change that constant too.
void appendShape(std::vector<std::uint8_t>& out, const SweepShape& s) {
    Appender a(out);
    a.u8(kShapeTag);
    a.i32(s.model);
    a.f64(s.centerHz);
    a.i32(s.span);
    a.f64(s.hzPerPoint);
    a.i32(s.points);
    a.i32(s.rbw);
    a.i32(s.vbw);
    a.i32(s.referenceLevel);
    a.f64(s.referenceOffset);
    a.i32(s.unit);
    a.i32(s.detection);
    a.i32(s.scale);
    a.i32(s.sweepTime);
    a.i32(s.kind);
    a.f64(s.topLevel);
}

// After the tag. False for a shape no writer makes.
bool readShape(Cursor& c, SweepShape& s) {
    // One less than the record size, because the caller has already taken the tag: 76 bytes must
    // remain.
    if (!c.has(L::kShapeRecordSize - 1)) return false;
    s.model = c.i32();
    s.centerHz = c.f64();
    s.span = c.i32();
    s.hzPerPoint = c.f64();
    s.points = c.i32();
    s.rbw = c.i32();
    s.vbw = c.i32();
    s.referenceLevel = c.i32();
    s.referenceOffset = c.f64();
    s.unit = c.i32();
    s.detection = c.i32();
    s.scale = c.i32();
    s.sweepTime = c.i32();
    s.kind = c.i32();
    s.topLevel = c.f64();
    // The bound on points matters beyond this record: the sweeps that follow are measured by it,
    // and it sizes the buffer their levels are decoded into.
    return s.points >= 1 && s.points <= kMaxSweepPoints && std::isfinite(s.centerHz) &&
           std::isfinite(s.hzPerPoint) && std::isfinite(s.referenceOffset) &&
           std::isfinite(s.topLevel);
}

// Levels as four planes of bytes (all low bytes first): the planes of
// neighbouring levels are alike, which zlib finds.
void appendLevels(std::vector<std::uint8_t>& out, std::span<const float> levels) {
    const std::size_t n = levels.size();
    const std::size_t at = out.size();
    out.resize(at + 4 * n);
    // Taken after the resize, which may move the vector's storage.
    std::uint8_t* p = out.data() + at;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = std::bit_cast<std::uint32_t>(levels[i]);
        // Two levels, 1.0 (0x3F800000) and 2.0 (0x40000000), come out as 00 00, 00 00, 80 00, 3F
        // 40.
        p[i] = static_cast<std::uint8_t>(v);
        p[n + i] = static_cast<std::uint8_t>(v >> 8);
        p[2 * n + i] = static_cast<std::uint8_t>(v >> 16);
        p[3 * n + i] = static_cast<std::uint8_t>(v >> 24);
    }
}

// Undoes appendLevels. The caller must know that 4 * n bytes lie at p; for a recording, open
// checked this when it indexed the sweep.
void readLevels(const std::uint8_t* p, std::size_t n, std::vector<float>& out) {
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = std::uint32_t{p[i]} | std::uint32_t{p[n + i]} << 8 |
                                std::uint32_t{p[2 * n + i]} << 16 |
                                std::uint32_t{p[3 * n + i]} << 24;
        out[i] = std::bit_cast<float>(v);
    }
}

std::string systemReason(int err) {
    return std::strerror(err);
}

// A recording read is a regular file: a named pipe in its place is not
// waited for, and a device is not opened at all. -1 when refused; why tells.
// (The writer may write into a pipe: a capture's recording can stream.)
int openRegular(const std::string& path, std::string& why) {
    constexpr const char* kNotRegular = "not a regular file";
    if (isPresentButNotRegular(path)) {
        why = kNotRegular;
        return -1;
    }
    // O_NONBLOCK keeps the open from waiting should a pipe have taken the path's place since the
    // test above. The fstat below then judges what was really opened, not what the path named
    // earlier.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = systemReason(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = kNotRegular;
        return -1;
    }
    return fd;
}

// Owns the descriptor from construction on and closes it when destroyed.
class FileSink final : public RecordingSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    ~FileSink() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool write(std::span<const std::uint8_t> bytes, std::string& why) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            // A signal may interrupt the call before a byte is written, which is no failure. A
            // short write is continued from done, while a result of 0 ends the loop, as repeating
            // it might never finish.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = n < 0 ? systemReason(errno) : "nothing could be written";
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool sync(std::string& why) override {
        if (::fdatasync(fd_) == 0 || errno == EINVAL) return true;  // EINVAL: cannot sync (a pipe)
        why = systemReason(errno);
        return false;
    }

private:
    int fd_;
};

// Owns its descriptor. pread takes the offset with the call and leaves the file position alone, so
// a read depends on no earlier one.
class FileSource final : public RecordingSource {
public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { ::close(fd_); }
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            // 0 means the end of the file: fewer bytes are there than asked for, so the read fails
            // rather than leave part of out unfilled.
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_;
};

// Appends to the caller's vector, which must outlive the sink.
class MemorySink final : public RecordingSink {
public:
    explicit MemorySink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool write(std::span<const std::uint8_t> bytes, std::string&) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool sync(std::string&) override { return true; }

private:
    std::vector<std::uint8_t>& bytes_;
};

class MemorySource final : public RecordingSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        // Compared by subtraction, since offset plus size could wrap around and seem to fit.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::string recordingFileName(const std::tm& t) {
    char buf[64];
    // tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 print as 200001.
    // The extension is copied into a string because %s needs a closing zero, which a string_view
    // does not promise.
    std::snprintf(buf, sizeof buf, "rfv520-%04d%02d%02d-%02d%02d%02d.%s", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  std::string(kRecordingExtension).c_str());
    return buf;
}

std::unique_ptr<RecordingSink> memoryRecordingSink(std::vector<std::uint8_t>& bytes) {
    return std::make_unique<MemorySink>(bytes);
}

std::unique_ptr<RecordingSource> memoryRecordingSource(std::vector<std::uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

RecordingWriter::RecordingWriter() {
    // Room for the fullest chunk once: no sweep allocates.
    body_.reserve(L::kChunkBodyMax);
    out_.reserve(L::kChunkHeaderSize + compressBound(L::kChunkBodyMax));
}

// Sends out what is still kept, but the result is lost here. Call close() first where it matters
// whether the last chunk arrived.
RecordingWriter::~RecordingWriter() {
    close();
}

// Returns false so that a caller can record the reason and leave in one statement. It does not
// drop the sink; callers whose output failed do so themselves.
bool RecordingWriter::fail(std::string why) {
    error_ = std::move(why);
    return false;
}

bool RecordingWriter::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(path + ": " + systemReason(errno));
    // Set before start(), which puts the path in front of its error text.
    path_ = path;
    sink_ = std::make_unique<FileSink>(fd);
    return start();
}

bool RecordingWriter::open(std::unique_ptr<RecordingSink> sink) {
    close();
    path_.clear();
    sink_ = std::move(sink);
    return sink_ ? start() : fail("nowhere to write");
}

// Resets the state of the former recording and sends the file header at once, so even a recording
// without sweeps can be opened. If that fails the sink is dropped, and isOpen() turns false.
bool RecordingWriter::start() {
    error_.clear();
    body_.clear();
    hasShape_ = false;
    shapeInChunk_ = false;
    sweeps_ = pendingSweeps_ = bytes_ = 0;
    std::uint8_t header[L::kFileHeaderSize] = {};
    std::memcpy(header, kFileMagic, sizeof kFileMagic);
    putU16(header + 8, kRecordingVersion);
    putU16(header + 10, static_cast<std::uint16_t>(L::kFileHeaderSize));
    // Covers the 12 bytes before the CRC field itself.
    putU32(header + 12, crcOf(std::span<const std::uint8_t>(header, 12)));
    std::string why;
    if (!sink_->write(header, why) || !sink_->sync(why)) {
        sink_.reset();
        return fail((path_.empty() ? std::string{} : path_ + ": ") + why);
    }
    bytes_ = sizeof header;
    return true;
}

void RecordingWriter::putShape(const SweepShape& shape) {
    appendShape(body_, shape);
    shape_ = shape;
    hasShape_ = true;
    shapeInChunk_ = true;
}

// Only gathers the sweep in body_, unless the chunk is full or old enough to go out. True
// therefore means accepted, not yet written, and a sweep that is passed over also returns true.
bool RecordingWriter::add(const SweepView& sweep, std::int64_t nowMs) {
    if (!sink_) return fail("The recording is not open.");
    if (!sweep.valid() || sweep.levels.size() != static_cast<std::size_t>(sweep.shape->points) ||
        sweep.levels.size() > static_cast<std::size_t>(kMaxSweepPoints))
        return true;  // nothing a reader could take
    // Counts a shape record whether or not one will be needed, so the chunk may go out up to 77
    // bytes early but doesn't outgrow the limit by a shape. With 1000 points, need is 77 + 13 +
    // 4000 = 4090; under one shape 261 sweeps fill 1,047,470 bytes, and the next one sends them
    // out first.
    const std::size_t need = L::kShapeRecordSize + L::kSweepRecordHead + 4 * sweep.levels.size();
    // Must come before the shape test: flush clears shapeInChunk_, and that makes the shape go
    // into the new chunk ahead of this sweep.
    if (!body_.empty() && body_.size() + need > L::kChunkBodyMax && !flush()) return false;
    // Every chunk opens with the shape of its sweeps, so each one reads alone.
    if (!hasShape_ || !(shape_ == *sweep.shape) || !shapeInChunk_) putShape(*sweep.shape);
    Appender a(body_);
    a.u8(kSweepTag);
    a.u64(static_cast<std::uint64_t>(sweep.timeUtcMs));
    a.u32(static_cast<std::uint32_t>(sweep.levels.size()));
    appendLevels(body_, sweep.levels);
    // The age is that of the oldest sweep waiting. If it came at 5000, one at 5999 still waits
    // with it and one at 6000 sends them all. The test runs only when a sweep arrives, so during a
    // pause someone has to call flush().
    if (pendingSweeps_++ == 0) pendingSinceMs_ = nowMs;
    ++sweeps_;
    if (nowMs - pendingSinceMs_ >= L::kFlushIntervalMs) return flush();
    return true;
}

// Packs body_ into one chunk, writes it and syncs it. A failure drops the sink, since part of a
// chunk may already be out and a reader would stop there; later calls then keep returning false
// until a new open. With nothing waiting it succeeds without writing.
bool RecordingWriter::flush() {
    if (!sink_) return error_.empty();
    if (body_.empty()) return true;
    // Goes in as the room available and comes back from compress2 as the bytes used. The room is
    // zlib's worst case, so data that doesn't shrink still fits.
    uLongf packed = compressBound(static_cast<uLong>(body_.size()));
    out_.resize(L::kChunkHeaderSize + packed);
    if (compress2(out_.data() + L::kChunkHeaderSize, &packed, body_.data(),
                  static_cast<uLong>(body_.size()), kCompressionLevel) != Z_OK) {
        sink_.reset();
        return fail("the sweeps could not be compressed");
    }
    std::uint8_t* h = out_.data();
    std::memcpy(h, kChunkMagic, sizeof kChunkMagic);
    putU32(h + 4, static_cast<std::uint32_t>(packed));
    putU32(h + 8, static_cast<std::uint32_t>(body_.size()));
    // Covers both lengths as well as the packed bytes, so a damaged length is noticed too. It has
    // to be computed after the fields above are filled in.
    putU32(h + 12, crcOf(std::span<const std::uint8_t>(h, 12),
                         std::span<const std::uint8_t>(h + L::kChunkHeaderSize, packed)));
    const std::size_t total = L::kChunkHeaderSize + packed;
    std::string why;
    // Only total bytes go out: out_ was sized for the worst case and holds unused room behind
    // them.
    if (!sink_->write(std::span<const std::uint8_t>(out_.data(), total), why) ||
        !sink_->sync(why)) {
        sink_.reset();
        return fail((path_.empty() ? std::string{} : path_ + ": ") + why);
    }
    bytes_ += total;
    // Cleared only once the chunk is written and synced. The shape itself is remembered, but
    // shapeInChunk_ makes the next chunk state it again.
    body_.clear();
    shapeInChunk_ = false;
    pendingSweeps_ = 0;
    return true;
}

// The sink goes even when the last flush failed. Closing again does nothing and returns whether an
// error is on record.
bool RecordingWriter::close() {
    if (!sink_) return error_.empty();
    const bool ok = flush();
    sink_.reset();
    return ok;
}

RecordingReader::RecordingReader(std::size_t sweepLimit) : sweepLimit_(sweepLimit) {}
RecordingReader::~RecordingReader() = default;

// Drops all that was indexed so far, so a failed open leaves the reader closed and empty with just
// the reason.
bool RecordingReader::fail(std::string why) {
    close();
    error_ = std::move(why);
    return false;
}

// Leaves error_ alone, so the reason for a failed open outlasts it. The caches must be emptied:
// they are looked up by chunk and sweep number alone, and the next recording uses the same
// numbers.
void RecordingReader::close() {
    source_.reset();
    chunks_.clear();
    sweeps_.clear();
    shapes_.clear();
    warning_.clear();
    lostBytes_ = 0;
    for (Body& b : bodies_) b = Body{};
    for (Levels& l : levels_) l = Levels{};
}

bool RecordingReader::open(const std::string& path) {
    std::string why;
    const int fd = openRegular(path, why);
    if (fd < 0) return fail(path + ": " + why);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0) {
        // Kept because closing the descriptor may change errno.
        const int err = errno;
        ::close(fd);
        return fail(path + ": " + systemReason(err));
    }
    // From here the FileSource owns the descriptor, so no close is needed when the open fails.
    if (!open(std::make_unique<FileSource>(fd, static_cast<std::uint64_t>(size)))) {
        error_ = path + ": " + error_;
        return false;
    }
    return true;
}

namespace {
// Exactly `size` bytes out of the compressed ones, or false.
bool inflateInto(std::span<const std::uint8_t> packed, std::uint32_t size,
                 std::vector<std::uint8_t>& body) {
    body.resize(size);
    uLongf got = size;
    // zlib refuses data that unpacks to more than the room given; the comparison of got catches
    // data that unpacks to less.
    return uncompress(body.data(), &got, packed.data(), static_cast<uLong>(packed.size())) ==
               Z_OK &&
           got == size;
}
}  // namespace

// Reads a chunk that open() has already accepted, so the CRC is not checked again. compressed_ is
// a buffer shared by the reads, so calls must not overlap.
bool RecordingReader::readChunk(std::size_t chunk, std::vector<std::uint8_t>& body) const {
    const Chunk& c = chunks_[chunk];
    compressed_.resize(c.compressed);
    return source_->read(c.offset, compressed_) && inflateInto(compressed_, c.size, body);
}

// Unpacks the chunks one after another to build the index, but keeps no levels. Only a bad file
// header makes it fail: a chunk that can't be used ends the index there, and open still returns
// true, with a warning and perhaps no sweeps at all.
bool RecordingReader::open(std::unique_ptr<RecordingSource> source) {
    close();
    error_.clear();
    if (!source) return fail("nothing to read");
    source_ = std::move(source);
    const std::uint64_t size = source_->size();
    std::uint8_t header[L::kFileHeaderSize];
    if (size < sizeof header || !source_->read(0, header) ||
        std::memcmp(header, kFileMagic, sizeof kFileMagic) != 0)
        return fail("This is not an RFV520 recording.");
    // Checked before the version, so that a damaged version field is reported as damage and not as
    // an unknown format.
    if (getU32(header + 12) != crcOf(std::span<const std::uint8_t>(header, 12)))
        return fail("The recording's header is damaged.");
    const std::uint16_t version = getU16(header + 8);
    if (version != kRecordingVersion)
        return fail("The recording is of format " + std::to_string(version) +
                    ", which this RFV520 does not read.");
    const std::uint16_t headerSize = getU16(header + 10);
    if (headerSize < L::kFileHeaderSize) return fail("The recording's header is damaged.");

    // Starts where the header says it ends, so a header longer than 16 bytes is stepped over.
    std::uint64_t at = headerSize;
    std::vector<std::uint8_t> body;
    bool hasShape = false;
    bool full = false;
    SweepShape shape;
    // at is the start of the first chunk not yet accepted. It moves only after a whole chunk has
    // passed, which is what makes size - at the count of lost bytes.
    while (at < size) {
        std::uint8_t h[L::kChunkHeaderSize];
        if (size - at < sizeof h || !source_->read(at, h) ||
            std::memcmp(h, kChunkMagic, sizeof kChunkMagic) != 0)
            break;
        const std::uint32_t packed = getU32(h + 4);
        const std::uint32_t length = getU32(h + 8);
        // Tested before anything is allocated: these lengths come from the file and size the
        // buffers below. The subtraction can't wrap, as the header was just found to fit.
        if (packed == 0 || length == 0 || length > L::kChunkBodyLimit ||
            packed > compressBound(length) || size - at - sizeof h < packed)
            break;
        // Added before it is verified, because the entries below take their chunk number from the
        // list's size. The ways out that reject the chunk take it off again.
        chunks_.push_back({at + sizeof h, packed, length});
        compressed_.resize(packed);
        if (!source_->read(at + sizeof h, compressed_) ||
            getU32(h + 12) != crcOf(std::span<const std::uint8_t>(h, 12), compressed_) ||
            !inflateInto(compressed_, length, body)) {
            chunks_.pop_back();
            break;
        }
        // A chunk counts whole or not at all.
        const std::size_t sweepsBefore = sweeps_.size();
        // The counts, with the current shape, are what is needed to undo a chunk that goes wrong
        // halfway.
        const std::size_t shapesBefore = shapes_.size();
        const bool hadShape = hasShape;
        const SweepShape shapeBefore = shape;
        Cursor c(body);
        bool good = true;
        while (good && c.has(1)) {
            const std::uint8_t tag = c.u8();
            if (tag == kShapeTag) {
                SweepShape s;
                good = readShape(c, s);
                // The writer repeats the shape at the head of a chunk, so an unchanged one must
                // not start a segment: three chunks of one shape give one segment.
                if (good && (!hasShape || !(s == shape))) shapes_.push_back(s);
                shape = s;
                hasShape = hasShape || good;
            } else if (tag == kSweepTag && hasShape && c.has(L::kSweepRecordHead - 1)) {
                const auto time = static_cast<std::int64_t>(c.u64());
                const std::uint32_t points = c.u32();
                // With this check passed, sweep() can later decode the levels without testing
                // bounds again.
                good = points == static_cast<std::uint32_t>(shape.points) &&
                       c.has(std::size_t{4} * points);
                // Reaching the limit rejects the whole chunk, so fewer sweeps than the limit may
                // remain: with a limit of 100 and chunks of 30, the index ends at 90.
                if (good && sweeps_.size() >= sweepLimit_) {
                    full = true;
                    good = false;
                }
                if (good) {
                    // Stores the place of the levels in the unpacked body, so it has to be taken
                    // before the skip.
                    sweeps_.push_back({time, static_cast<std::uint32_t>(chunks_.size() - 1),
                                       static_cast<std::uint32_t>(c.at()),
                                       static_cast<std::uint32_t>(shapes_.size() - 1)});
                    c.skip(std::size_t{4} * points);
                }
            } else {
                good = false;
            }
        }
        // Takes back what this chunk added. Its entries would otherwise point to a chunk no longer
        // in the list.
        if (!good) {
            sweeps_.resize(sweepsBefore);
            shapes_.resize(shapesBefore);
            hasShape = hadShape;
            shape = shapeBefore;
            chunks_.pop_back();
            break;
        }
        at += sizeof h + packed;
    }
    // Told apart from a damaged end, since here the chunk itself was sound and only the limit
    // stopped the reading.
    if (full) {
        lostBytes_ = size - at;
        warning_ = "The recording holds more sweeps than RFV520 reads: the first " +
                   std::to_string(sweeps_.size()) + " are shown.";
    } else if (at < size) {
        // Counts from the start of the rejected chunk: if the last good one ended at 900 of 1000
        // bytes, 100 are lost.
        lostBytes_ = size - at;
        warning_ = "The recording ends early: " + std::to_string(lostBytes_) +
                   (lostBytes_ == 1 ? " byte" : " bytes") +
                   (sweeps_.empty()
                        ? std::string(" after its start")
                        : " after the sweep of " + utcText(sweeps_.back().timeUtcMs) + " UTC") +
                   " could not be read and " + (lostBytes_ == 1 ? "is" : "are") + " lost.";
    }
    return true;
}

// Finds the first sweep later than t and steps back one. With times 10, 20, 20, 30, t = 20 gives
// 2, t = 5 gives 0 and t = 99 gives 3. The search needs the times in rising order. An empty
// recording also gives 0, so check sweepCount() before using the result.
std::size_t RecordingReader::indexAtTime(std::int64_t t) const {
    if (sweeps_.empty()) return 0;
    auto it = std::upper_bound(sweeps_.begin(), sweeps_.end(), t,
                               [](std::int64_t v, const Entry& e) { return v < e.timeUtcMs; });
    if (it == sweeps_.begin()) return 0;
    return static_cast<std::size_t>(it - sweeps_.begin()) - 1;
}

// Returns the unpacked chunk from one of two slots, or null when it can't be read. The pointer
// holds until the slot is refilled. Although const, this changes the slots and the use counter, so
// one reader must not serve two threads at once.
const RecordingReader::Body* RecordingReader::body(std::uint32_t chunk) const {
    for (Body& b : bodies_)
        if (b.chunk == chunk) {
            b.used = ++uses_;
            return &b;
        }
    // The slot used longer ago gives way; an untouched one has used 0 and so goes first.
    Body& b = bodies_[0].used <= bodies_[1].used ? bodies_[0] : bodies_[1];
    // Unmarked before reading, because a failed read may leave the bytes half replaced, and they
    // must not be found under the old chunk's number.
    b.chunk = UINT32_MAX;
    if (!readChunk(chunk, b.bytes)) return nullptr;
    b.chunk = chunk;
    b.used = ++uses_;
    return &b;
}

// Looks for decoded levels first, then for the unpacked chunk, and goes to the file only if both
// miss. An unknown number or a failed read gives an empty view. The view's shape points into
// shapes_, so it ends with close() or the next open.
SweepView RecordingReader::sweep(std::uint64_t index) const {
    if (!source_ || index >= sweeps_.size()) return {};
    const Entry& e = sweeps_[static_cast<std::size_t>(index)];
    const SweepShape& shape = shapes_[e.segment];
    Levels* slot = nullptr;
    for (Levels& l : levels_)
        if (l.index == index) slot = &l;
    if (!slot) {
        const Body* b = body(e.chunk);
        if (!b) return {};
        // Chosen only after the chunk was obtained, so a failed read leaves both decoded sweeps in
        // place.
        slot = levels_[0].used <= levels_[1].used ? &levels_[0] : &levels_[1];
        readLevels(b->bytes.data() + e.at, static_cast<std::size_t>(shape.points), slot->values);
        slot->index = index;
    }
    // A hit counts as a use as well, which keeps the sweep just returned from being the next one
    // replaced. Reading 0, 1, 2 puts 2 in the slot of 0, so the view of 0 lasts through the read
    // of 1.
    slot->used = ++uses_;
    SweepView v;
    v.id = index;
    v.timeUtcMs = e.timeUtcMs;
    v.segment = e.segment;
    v.shape = &shape;
    v.levels = slot->values;
    return v;
}

}  // namespace rfv
