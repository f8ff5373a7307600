#pragma once
// Playing a recording back: the position (a sweep of the recording), play and
// pause at 1x, 4x or 16x the recorded pace, one sweep either way, and the
// texts of the replay window. The caller's timer asks advance() with the
// monotonic clock; the model says how far the position moved.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "history/recording.h"

namespace rfv {

class ReplayModel {
public:
    static constexpr std::array<int, 3> kSpeeds{1, 4, 16};
    // A pause in the recording longer than this plays as this long.
    static constexpr std::int64_t kLongestGapMs = 2000;

    explicit ReplayModel(const RecordingReader& reader) : reader_(reader) {}

    // The first sweep, paused, at 1x.
    void reset();
    std::size_t position() const { return position_; }
    std::size_t count() const { return reader_.sweepCount(); }
    // Kept to the recording; true when the position changed.
    bool setPosition(std::size_t index);
    bool step(int delta);

    bool playing() const { return playing_; }
    // From the last sweep, playing starts again at the first.
    void play(std::int64_t nowMs);
    void pause() { playing_ = false; }
    int speed() const { return speed_; }
    // 1, 4 or 16; another value takes the nearest of them.
    void setSpeed(int speed);

    // While playing: the sweeps passed by nowMs. The position moves on by
    // the number returned; at the last sweep playing stops.
    std::size_t advance(std::int64_t nowMs);

    // "2024-05-01 12:00:03.250 UTC"
    std::string timeText() const;
    // "Segment 2 of 3: 1.0000G, 1001 points"
    std::string segmentText() const;
    // "Sweep 12 of 300"
    std::string positionText() const;
    // "Recording - FILE", FILE the name without its folder.
    static std::string title(std::string_view path);

private:
    const RecordingReader& reader_;
    std::size_t position_ = 0;
    bool playing_ = false;
    int speed_ = 1;
    std::int64_t lastMs_ = 0;
    std::int64_t carryMs_ = 0;  // recorded time played past the position
};

}  // namespace rfv
