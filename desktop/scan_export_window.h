#pragma once
// The scan export dialog: which sweep File > Export writes. Its rules are
// ScanExportDialog (app/): this only shows them and hands them the choice.
#include <QDialog>
#include <array>

#include "app/scan_export_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace rfv {

class ScanExportWindow final : public QDialog {
    Q_OBJECT
public:
    ScanExportWindow(ScanExportDialog& rules, QWidget* parent = nullptr);

    // OK hands the rules the choice; one they refuse keeps the dialog open
    // after their message.
    void accept() override;

    QRadioButton* sourceButton(ScanSource s) const { return sources_[static_cast<std::size_t>(s)]; }
    QComboBox* traceList() const { return traceList_; }
    QPushButton* openRecordingButton() const { return open_; }
    QLabel* recordingLabel() const { return recording_; }
    QSlider* firstSlider() const { return first_; }
    QSlider* lastSlider() const { return last_; }
    QLabel* firstLabel() const { return firstText_; }
    QLabel* lastLabel() const { return lastText_; }
    // The message of the last refused OK (tests read it instead of a box).
    const QString& refusal() const { return refusal_; }
    void setShowsRefusal(bool shows) { showsRefusal_ = shows; }

private:
    void takeChoice();
    void followChoice();

    ScanExportDialog& rules_;
    std::array<QRadioButton*, kScanSources> sources_{};
    QComboBox* traceList_;
    QPushButton* open_;
    QLabel* recording_;
    QSlider* first_;
    QSlider* last_;
    QLabel* firstText_;
    QLabel* lastText_;
    QString refusal_;
    bool showsRefusal_ = true;
};

}  // namespace rfv
