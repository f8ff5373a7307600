/*
 * Checks that sweeps written by RecordingWriter come back from RecordingReader unchanged, and how
 * both behave when data is cut, damaged, foreign or cannot be written. Most tests make sweeps with
 * someSweeps, pass them through a SweepHistory into the writer, and compare what the reader
 * returns with expectSweeps. MemorySink notes where each write ends, and the tests use those
 * offsets to cut or damage the bytes at a known chunk. The remaining tests use real files, a pipe
 * and a device, because opening by path has failures of its own.
 */
#include "history/recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

#include "history/sweep_history.h"
#include "history/utc_time.h"
#include "sweeps.h"
#include "tests/support/finishes_within.h"
#include "tests/support/temp_folder.h"

using namespace rfv;
using namespace rfv::test;

namespace {

namespace L = recording_layout;

// The writer's bytes, in memory; the length of each write kept.
class MemorySink final : public RecordingSink {
public:
    explicit MemorySink(std::vector<std::uint8_t>& bytes,
                        std::vector<std::size_t>* writes = nullptr)
        : bytes_(bytes), writes_(writes) {}
    // On failure nothing is stored, so the bytes stay as they were after the last good write.
    bool write(std::span<const std::uint8_t> b, std::string& why) override {
        if (fail) {
            why = "No space left on device";
            return false;
        }
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        // The running total is kept, not the size of this write. Entry 0 is therefore the end of
        // the header, and entry k is both the end of chunk k and the start of the next one.
        if (writes_) writes_->push_back(bytes_.size());
        return true;
    }
    bool sync(std::string&) override { return true; }
    // Public so that a test can make the sink fail midway, after the header has gone through.
    bool fail = false;

private:
    // Held by reference, so the vector must outlive the writer that owns this sink.
    std::vector<std::uint8_t>& bytes_;
    std::vector<std::size_t>* writes_;
};

// Parallel lists: index i in each of the three describes the same sweep.
struct Recorded {
    std::vector<std::int64_t> times;
    std::vector<SweepShape> shapes;
    std::vector<std::vector<float>> levels;
};

// Sweeps of two shapes, with missing points, 100 ms apart.
Recorded someSweeps(int n) {
    Recorded r;
    // The fixed seed gives the same sweeps on every run, so a failure can be repeated.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> level(-100, 0);
    for (int i = 0; i < n; ++i) {
        // The shape changes at n / 2, which starts a second segment there: with 60 sweeps, sweep
        // 30 is the first of it.
        const SweepShape shape = i < n / 2 ? shapeOf(1001) : shapeOf(251, 2e9);
        std::vector<float> v(std::size_t(shape.points));
        // About one point in fifty is missing.
        for (float& l : v) l = random() % 50 == 0 ? kNaN : level(random);
        r.times.push_back(1714564800000 + 100 * i);
        r.shapes.push_back(shape);
        r.levels.push_back(std::move(v));
    }
    return r;
}

// Writes them through a history, as the program does; the writes' ends are
// the chunks' ends.
std::vector<std::uint8_t> write(const Recorded& r, std::vector<std::size_t>* writes = nullptr) {
    std::vector<std::uint8_t> bytes;
    RecordingWriter w;
    EXPECT_TRUE(w.open(std::make_unique<MemorySink>(bytes, writes)));
    SweepHistory h(8 << 20);
    for (std::size_t i = 0; i < r.times.size(); ++i) {
        h.add(r.times[i], r.shapes[i], r.levels[i]);
        // The second argument is the time since the first sweep in milliseconds. It decides when a
        // chunk goes out, so these sweeps are split into chunks of about a second.
        EXPECT_TRUE(w.add(h.newest(), r.times[i] - r.times[0]));
    }
    // Closing also writes the sweeps still waiting, so the last chunk can be shorter than the
    // others.
    EXPECT_TRUE(w.close());
    return bytes;
}

void expectSweeps(const RecordingReader& reader, const Recorded& r, std::size_t n) {
    ASSERT_EQ(reader.sweepCount(), n);
    for (std::size_t i = 0; i < n; ++i) {
        const SweepView v = reader.sweep(i);
        ASSERT_TRUE(v.valid());
        EXPECT_EQ(v.timeUtcMs, r.times[i]);
        EXPECT_EQ(*v.shape, r.shapes[i]);
        // Plain equality would fail at the missing points, since NaN never equals itself.
        EXPECT_TRUE(sameLevels(v.levels, r.levels[i])) << i;
    }
}

}  // namespace

TEST(Recording, SweepsReadBackBitForBit) {
    const Recorded r = someSweeps(60);
    RecordingReader reader;
    ASSERT_TRUE(reader.open(memoryRecordingSource(write(r))));
    EXPECT_EQ(reader.warning(), "");
    expectSweeps(reader, r, 60);
    EXPECT_EQ(reader.segmentCount(), 2u);
    EXPECT_EQ(reader.segmentOf(29), 0u);
    EXPECT_EQ(reader.segmentOf(30), 1u);
    // A time between two sweeps gives the earlier one: 50 ms after sweep 10 is halfway to sweep
    // 11.
    EXPECT_EQ(reader.indexAtTime(r.times[10] + 50), 10u);
    // A time before the recording starts gives the first sweep.
    EXPECT_EQ(reader.indexAtTime(0), 0u);
    // The holds read an old sweep while they hold the newest: both stay whole.
    const SweepView a = reader.sweep(59);
    const SweepView b = reader.sweep(3);
    EXPECT_TRUE(sameLevels(a.levels, r.levels[59]));
    EXPECT_TRUE(sameLevels(b.levels, r.levels[3]));
}

// A chunk goes out once the oldest sweep in it is a second old: a kill loses
// at most the last second, and a chunk holds the sweeps of about a second.
TEST(Recording, AChunkGoesOutEverySecond) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> writes;
    RecordingWriter w;
    ASSERT_TRUE(w.open(std::make_unique<MemorySink>(bytes, &writes)));
    ASSERT_EQ(writes.size(), 1u) << "the header";
    SweepHistory h(1 << 20);
    for (int t = 0; t <= 3500; t += 100) {
        h.add(t, shapeOf(251), flat(251, -50));
        ASSERT_TRUE(w.add(h.newest(), t));
        RecordingReader reader;
        // Opens what a kill at this moment would leave behind, while the writer is still running.
        ASSERT_TRUE(reader.open(memoryRecordingSource(bytes)));
        // At t = 1500 the sweeps of 0 to 500 ms are at least a second old, so (1500 - 1000) / 100
        // + 1 = 6 sweeps must be readable.
        const std::size_t aSecondOld = t >= 1000 ? std::size_t((t - 1000) / 100 + 1) : 0;
        EXPECT_GE(reader.sweepCount(), aSecondOld) << t;
        // The header's write is taken off. At t = 3500 at most three chunks may have gone out, so
        // the writer cannot pass by writing every sweep on its own.
        EXPECT_LE(writes.size() - 1, std::size_t(t / 1000)) << t;
    }
    EXPECT_TRUE(w.flush());
    const std::size_t chunks = writes.size();
    EXPECT_TRUE(w.flush()) << "nothing kept: nothing written";
    EXPECT_EQ(writes.size(), chunks);
    RecordingReader reader;
    ASSERT_TRUE(reader.open(memoryRecordingSource(bytes)));
    // From 0 to 3500 ms in steps of 100 ms makes 36 sweeps, the flushed rest included.
    EXPECT_EQ(reader.sweepCount(), 36u);
}

// Cut anywhere inside its last chunk (a kill, a power cut), a recording opens
// with every chunk before it, and says how many bytes are lost.
TEST(Recording, ACutLastChunkOpensToTheChunkBefore) {
    const Recorded r = someSweeps(40);
    std::vector<std::size_t> writes;
    const std::vector<std::uint8_t> whole = write(r, &writes);
    ASSERT_GE(writes.size(), 3u);
    // The last entry is the end of the whole recording, so the one before it is where the last
    // chunk starts.
    const std::size_t lastStart = writes[writes.size() - 2];
    RecordingReader full;
    ASSERT_TRUE(full.open(memoryRecordingSource(whole)));
    RecordingReader before;
    ASSERT_TRUE(before.open(memoryRecordingSource(
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(lastStart)))));
    const std::size_t kept = before.sweepCount();
    // Makes sure the last chunk really holds sweeps; otherwise the cuts below would prove nothing.
    ASSERT_LT(kept, full.sweepCount());
    EXPECT_EQ(before.warning(), "");

    // Starts one byte into the chunk, because a cut exactly at its start leaves a complete
    // recording, as the empty warning above shows.
    for (std::size_t cut = lastStart + 1; cut < whole.size(); ++cut) {
        RecordingReader reader;
        ASSERT_TRUE(reader.open(memoryRecordingSource(
            std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)))));
        ASSERT_EQ(reader.sweepCount(), kept) << cut;
        ASSERT_EQ(reader.lostBytes(), cut - lastStart);
        const std::size_t lost = cut - lastStart;
        // The count is part of the text, with the singular for a single lost byte.
        ASSERT_NE(reader.warning().find(std::to_string(lost) + (lost == 1 ? " byte " : " bytes ")),
                  std::string::npos)
            << reader.warning();
    }
    expectSweeps(before, r, kept);
}

TEST(Recording, ADamagedChunkEndsTheRecordingThere) {
    const Recorded r = someSweeps(40);
    std::vector<std::size_t> writes;
    std::vector<std::uint8_t> bytes = write(r, &writes);
    ASSERT_GE(writes.size(), 3u);
    // One flipped bit is enough. writes[1] is the end of the first chunk, so the first chunk
    // itself stays whole.
    bytes[writes[1] + 40] ^= 0x01;  // inside the second chunk
    RecordingReader reader;
    ASSERT_TRUE(reader.open(memoryRecordingSource(bytes)));
    RecordingReader first;
    ASSERT_TRUE(first.open(memoryRecordingSource(
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(writes[1])))));
    EXPECT_EQ(reader.sweepCount(), first.sweepCount());
    // Everything from the damaged chunk on counts as lost, including later chunks that are intact:
    // the reader does not pick up again after the damage.
    EXPECT_EQ(reader.lostBytes(), bytes.size() - writes[1]);
    EXPECT_EQ(reader.warning(),
              "The recording ends early: " + std::to_string(bytes.size() - writes[1]) +
                  " bytes after the sweep of " + utcText(r.times[first.sweepCount() - 1]) +
                  " UTC could not be read and are lost.");
}

// A file of well-packed chunks could claim more sweeps than memory holds:
// the reader stops at its limit, at a chunk's end, and says so.
TEST(Recording, NoMoreSweepsAreReadThanTheLimit) {
    const Recorded r = someSweeps(40);
    RecordingReader reader(15);
    ASSERT_TRUE(reader.open(memoryRecordingSource(write(r))));
    // Chunks are taken whole, so the count may stay below 15; the test fixes only the bounds and
    // takes the number in the warning from the reader.
    EXPECT_LE(reader.sweepCount(), 15u);
    EXPECT_GT(reader.sweepCount(), 0u);
    EXPECT_EQ(reader.warning(), "The recording holds more sweeps than RFV520 reads: the first " +
                                    std::to_string(reader.sweepCount()) + " are shown.");
    expectSweeps(reader, r, reader.sweepCount());
}

TEST(Recording, WhatIsNotARecordingIsRefused) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    std::vector<std::uint8_t> good = write(someSweeps(2));
    std::vector<std::uint8_t> newer = good;
    // Byte 8 belongs to the format version. The checksum is left as it was, so this copy must be
    // refused as damaged before its version is looked at.
    newer[8] = 2;
    std::vector<std::uint8_t> damaged = good;
    // Changes the stored checksum rather than the data it covers.
    damaged[12] ^= 0xFF;
    // Empty input, input shorter than the 16-byte header and a wrong beginning are not recordings
    // at all; a right beginning with a checksum that does not match is a damaged header.
    const Case cases[] = {
        {{}, "This is not an RFV520 recording."},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 10),
         "This is not an RFV520 recording."},
        {{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "This is not an RFV520 recording."},
        {newer, "The recording's header is damaged."},
        {damaged, "The recording's header is damaged."},
    };
    for (const Case& c : cases) {
        RecordingReader reader;
        EXPECT_FALSE(reader.open(memoryRecordingSource(c.bytes)));
        EXPECT_EQ(reader.error(), c.error);
        EXPECT_FALSE(reader.isOpen());
    }
    // A whole header of another format version.
    newer[12] = newer[13] = newer[14] = newer[15] = 0;
    // The checksum covers the first 12 bytes and is stored in the four after them, lowest byte
    // first. Once it matches, the version is the only thing left to refuse.
    const auto crc = static_cast<std::uint32_t>(crc32(0, newer.data(), 12));
    for (int i = 0; i < 4; ++i) newer[std::size_t(12 + i)] = std::uint8_t(crc >> (8 * i));
    RecordingReader reader;
    EXPECT_FALSE(reader.open(memoryRecordingSource(newer)));
    EXPECT_EQ(reader.error(), "The recording is of format 2, which this RFV520 does not read.");
}

TEST(Recording, WritesAndReadsAFile) {
    TempFolder folder;
    const Recorded r = someSweeps(20);
    const std::string path = folder.name("sweeps.rfvrec");
    {
        RecordingWriter w;
        ASSERT_TRUE(w.open(path));
        SweepHistory h(1 << 20);
        for (std::size_t i = 0; i < r.times.size(); ++i) {
            h.add(r.times[i], r.shapes[i], r.levels[i]);
            // The elapsed time stays 0, so no sweep grows old enough to send a chunk out.
            ASSERT_TRUE(w.add(h.newest(), 0));
        }
        // Not yet a second: the sweeps wait for the flush.
        EXPECT_EQ(std::ifstream(path, std::ios::binary | std::ios::ate).tellg(), 16);
        // The file holds only its 16-byte header up to here; closing writes all 20 sweeps.
        ASSERT_TRUE(w.close());
        EXPECT_EQ(w.sweepsWritten(), 20u);
    }
    RecordingReader reader;
    ASSERT_TRUE(reader.open(path));
    expectSweeps(reader, r, 20);

    RecordingWriter nowhere;
    // The writer does not create missing folders.
    EXPECT_FALSE(nowhere.open(folder.name("no/such/folder.rfvrec")));
    EXPECT_NE(nowhere.error().find("No such file or directory"), std::string::npos);
    RecordingReader missing;
    EXPECT_FALSE(missing.open(folder.name("missing.rfvrec")));
    EXPECT_EQ(missing.error(), folder.name("missing.rfvrec") + ": No such file or directory");
}

// A named pipe or a device opened as a recording is refused at once: no
// wait for the pipe's other end.
TEST(Recording, OnlyARegularFileIsRead) {
    TempFolder folder;
    const std::string pipe = folder.name("pipe.rfvrec");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The device would open without waiting, so it checks that the kind of file is refused, not
    // just the wait avoided.
    for (const std::string& path : {pipe, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        // Opening a pipe for reading normally blocks until someone opens it for writing, which
        // nobody does here, hence the time limit.
        EXPECT_TRUE(finishesWithin(std::chrono::seconds(5), [&] {
            RecordingReader reader;
            return !reader.open(path) && reader.error() == path + ": not a regular file";
        }));
    }
}

// A disk that fills: the writer says why and takes nothing more.
TEST(Recording, AFailedWriteStopsTheWriter) {
    std::vector<std::uint8_t> bytes;
    auto sink = std::make_unique<MemorySink>(bytes);
    // Ownership moves into the writer, so this pointer is the only way left to reach the sink. It
    // is not used after the failed flush, which closes the writer.
    MemorySink* s = sink.get();
    RecordingWriter w;
    ASSERT_TRUE(w.open(std::move(sink)));
    SweepHistory h(1 << 20);
    h.add(0, shapeOf(251), flat(251, -50));
    // Succeeds because the sweep is only kept for the next chunk; the flush below is the first
    // write to meet the full disk.
    ASSERT_TRUE(w.add(h.newest(), 0));
    s->fail = true;
    EXPECT_FALSE(w.flush());
    EXPECT_EQ(w.error(), "No space left on device");
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.add(h.newest(), 0));
}

TEST(Recording, TheDefaultNameTellsWhenItBegan) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0, so 4 is May, and years count from 1900. Single digits must be padded
    // with zeros in the name.
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(recordingFileName(t), "rfv520-20240501-090503.rfvrec");
}
