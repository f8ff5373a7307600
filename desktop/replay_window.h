#pragma once
// The replay window, "Recording - FILE": the time slider, play and pause,
// one sweep either way, the speed, the time and segment of the sweep shown,
// and Export Range. It shows what the replay on the core tells it and reports
// the user's actions; the sweep itself is drawn on the main graph.
#include <QDialog>
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "app/rfv520_view.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace rfv {

// What the window shows, as the core's replay has it.
struct ReplayCopy {
    bool open = false;
    std::string title;  // "Recording - FILE"
    std::size_t position = 0;
    std::size_t count = 0;
    bool playing = false;
    int speed = 1;
    std::string time;     // "2024-05-01 12:00:03.250 UTC"
    std::string segment;  // "Segment 2 of 3: 1.0000G, 1001 points"
    std::string sweep;    // "Sweep 12 of 300"
    bool operator==(const ReplayCopy&) const = default;
};

class ReplayWindow final : public QDialog {
    Q_OBJECT
public:
    using Action = std::function<void(ReplayAction action, int value)>;
    ReplayWindow(Action action, QWidget* parent = nullptr);

    void showState(const ReplayCopy& state);
    // Under the main window where the screen has room, so the graph stays
    // in sight; else where the window manager puts it.
    void placeUnder(const QWidget* frame);
    // Closed by the program: nothing is reported.
    void closeQuietly();

    QSlider* slider() const { return slider_; }
    QPushButton* playButton() const { return play_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }
    QPushButton* exportButton() const { return export_; }
    QRadioButton* speedButton(int speed) const;
    QLabel* timeLabel() const { return time_; }
    QLabel* segmentLabel() const { return segment_; }
    QLabel* sweepLabel() const { return sweep_; }

protected:
    void done(int result) override;

private:
    Action action_;
    QSlider* slider_;
    QPushButton *back_, *play_, *forward_, *export_, *close_;
    std::array<QRadioButton*, 3> speeds_{};
    QLabel *time_, *segment_, *sweep_;
    bool quiet_ = false;
};

}  // namespace rfv
