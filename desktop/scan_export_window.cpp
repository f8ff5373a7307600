/*
 * Shows a ScanExportDialog rules object as a modal choice of source, with a list of stored traces
 * and two sliders for the range of a recording. A change of source or slider runs followChoice,
 * which enables the fitting controls and passes the slider ends to the rules to get their texts
 * back. The source and the stored trace reach the rules later, in takeChoice, on OK or Open
 * Recording. Both buttons end the dialog as accepted, so the caller has to learn from the rules
 * which one it was.
 */
#include "desktop/scan_export_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "desktop/program_text.h"
#include "desktop/qt_seams.h"

namespace rfv {

ScanExportWindow::ScanExportWindow(ScanExportDialog& rules, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      traceList_(new QComboBox(this)),
      open_(new QPushButton("Open Recording...", this)),
      recording_(new QLabel(this)),
      first_(new QSlider(Qt::Horizontal, this)),
      last_(new QSlider(Qt::Horizontal, this)),
      firstText_(new QLabel(this)),
      lastText_(new QLabel(this)) {
    setWindowTitle(programText(rules.caption()));
    auto* box = new QGroupBox("Source", this);
    box->setAccessibleName("Source");
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    // The value of a ScanSource serves as loop index, slot in sources_ and grid row, so the
    // sources must be numbered from 0 without gaps.
    for (int i = 0; i < kScanSources; ++i) {
        const auto s = static_cast<ScanSource>(i);
        auto* radio = new QRadioButton(programText(ScanExportDialog::sourceText(s)), box);
        radio->setAccessibleName(radio->text());
        radio->setEnabled(rules.sourceEnabled(s));
        // Checked before the connect: followChoice looks radios up in sources_, where the slots
        // not yet filled are null.
        radio->setChecked(rules.source() == s);
        group->addButton(radio);
        connect(radio, &QRadioButton::toggled, this, [this] { followChoice(); });
        sources_[static_cast<std::size_t>(i)] = radio;
        grid->addWidget(radio, i, 0);
    }
    for (int k = 1; k <= kStoredTraces; ++k) traceList_->addItem(QString("Trace %1").arg(k));
    traceList_->setAccessibleName("Stored trace");
    // Traces count from 1 and list entries from 0, so trace 3 is entry 2; takeChoice adds the 1
    // back.
    traceList_->setCurrentIndex(rules.storedTrace() - 1);
    grid->addWidget(traceList_, static_cast<int>(ScanSource::StoredTrace), 1);

    // The recording's file and range, under its radio.
    auto* range = new QGridLayout;
    recording_->setText(rules.hasRecording() ? programText(rules.recordingName())
                                             : "No recording open");
    recording_->setAccessibleName(recording_->text());
    open_->setAccessibleName("Open Recording");
    open_->setAutoDefault(false);
    range->addWidget(new QLabel("Recording:", box), 0, 0);
    range->addWidget(recording_, 0, 1);
    range->addWidget(open_, 0, 2);
    auto* fromLabel = new QLabel("From:", box);
    auto* toLabel = new QLabel("To:", box);
    fromLabel->setBuddy(first_);
    toLabel->setBuddy(last_);
    first_->setAccessibleName("From");
    last_->setAccessibleName("To");
    const int count = static_cast<int>(rules.recordingSweeps());
    for (QSlider* s : {first_, last_}) {
        // 300 sweeps give positions 0 to 299 and a page of 15. Without sweeps the range is 0 to 0,
        // and the page stays at 1 instead of 0.
        s->setRange(0, std::max(0, count - 1));
        s->setPageStep(std::max(1, count / 20));
        s->setMinimumWidth(240);
    }
    // Both sliders are set before their signals are connected. Otherwise setting the first would
    // run followChoice, which would write the last slider's initial 0 into the rules before
    // rules.last() is read.
    first_->setValue(static_cast<int>(rules.first()));
    last_->setValue(static_cast<int>(rules.last()));
    range->addWidget(fromLabel, 1, 0);
    range->addWidget(first_, 1, 1, 1, 2);
    range->addWidget(firstText_, 2, 1, 1, 2);
    range->addWidget(toLabel, 3, 0);
    range->addWidget(last_, 3, 1, 1, 2);
    range->addWidget(lastText_, 4, 1, 1, 2);
    range->setContentsMargins(24, 0, 0, 0);
    grid->addLayout(range, kScanSources, 0, 1, 2);
    for (QSlider* s : {first_, last_})
        connect(s, &QSlider::valueChanged, this, [this] { followChoice(); });
    connect(open_, &QPushButton::clicked, this, [this] {
        // The choice is stored first so that the rules have it when the dialog closes.
        // QDialog::accept is called directly, past this class's accept, so confirm cannot refuse
        // while a recording is still to be picked.
        takeChoice();
        rules_.askForRecording();
        QDialog::accept();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    keepCaptionRoom(*this);
    // The values above were set without signals, so the enabled states and the end texts need this
    // first run.
    followChoice();
    sourceButton(rules.source())->setFocus();
}

// Hands the whole choice to the rules. It must run before confirm, which judges what the rules
// hold.
void ScanExportWindow::takeChoice() {
    for (int i = 0; i < kScanSources; ++i)
        if (sources_[static_cast<std::size_t>(i)]->isChecked())
            rules_.chooseSource(static_cast<ScanSource>(i));
    rules_.selectStoredTrace(traceList_->currentIndex() + 1);
    rules_.setFirst(static_cast<std::size_t>(first_->value()));
    rules_.setLast(static_cast<std::size_t>(last_->value()));
}

// A change of source toggles two radios and so runs this twice. It works from the current state of
// the widgets, so the order of the two signals does not matter.
void ScanExportWindow::followChoice() {
    traceList_->setEnabled(sourceButton(ScanSource::StoredTrace)->isChecked());
    const bool recording = sourceButton(ScanSource::Recording)->isChecked();
    // The sliders need an open recording as well as its radio; the Open button needs just the
    // radio, since it is the way to get a recording.
    const bool range = recording && rules_.hasRecording();
    first_->setEnabled(range);
    last_->setEnabled(range);
    open_->setEnabled(recording);
    // The ends' times come from the rules, as the sliders stand.
    rules_.setFirst(static_cast<std::size_t>(first_->value()));
    rules_.setLast(static_cast<std::size_t>(last_->value()));
    firstText_->setText(programText(rules_.firstText()));
    lastText_->setText(programText(rules_.lastText()));
    // Without a recording there are no times; an empty label would be read
    // out under its group's title.
    for (QLabel* l : {firstText_, lastText_}) l->setVisible(!l->text().isEmpty());
    // A slider's own value is a bare sweep index, so a screen reader is given the text of that end
    // too.
    first_->setAccessibleDescription(firstText_->text());
    last_->setAccessibleDescription(lastText_->text());
}

void ScanExportWindow::accept() {
    takeChoice();
    if (const std::optional<std::string> refused = rules_.confirm()) {
        refusal_ = programText(*refused);
        if (showsRefusal_) showMessageBox(this, *refused, "", MessageIcon::Warning);
        // The dialog stays open, though the rules already hold the refused choice; the next OK
        // writes it anew.
        return;
    }
    QDialog::accept();
}

// True after Open Recording too, not just after an OK that the rules confirmed.
bool QtDialogs::scanExport(ScanExportDialog& rules) {
    ScanExportWindow dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
