/*
 * Puts a Csavenumber rules object on screen as a modal dialog. The constructor reads the caption,
 * the starting values and what to show from the rules; the values go back in accept, so Cancel
 * leaves the rules as they were. accept closes the dialog once the rules refuse nothing and their
 * question, if there is one, is answered with Yes. The number boxes take a wider range from the
 * keyboard than their step buttons reach, which leaves the judgement of typed numbers to the
 * rules.
 */
#include "desktop/save_number_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/qt_seams.h"

namespace rfv {

namespace {
constexpr int kTypedMaximum = 999;  // 100 is typed for a save; the buttons stop at 99
constexpr int kWidthDialogUnits = 187;

// One byte becomes one character. The length is passed because a string_view need not end in a
// null.
QString latin(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
}  // namespace

MemoryNumberBox::MemoryNumberBox(int stepMinimum, int stepMaximum, QWidget* parent)
    : QSpinBox(parent), stepMinimum_(stepMinimum), stepMaximum_(stepMaximum) {
    // With a step minimum of 1, 0 to 999 can still be typed, so a number beyond the buttons' range
    // gets as far as the rules' own check.
    setRange(std::min(0, stepMinimum), kTypedMaximum);
}

void MemoryNumberBox::stepBy(int steps) {
    // A typed number beyond the step range comes back into it at the first step: with a maximum of
    // 99, one step down from 500 gives 499, clamped to 99.
    setValue(std::clamp(value() + steps, stepMinimum_, stepMaximum_));
    selectAll();
}

// The base class would go by the typed range and keep the up button live as far as 999.
QAbstractSpinBox::StepEnabled MemoryNumberBox::stepEnabled() const {
    StepEnabled on = StepNone;
    if (value() < stepMaximum_) on |= StepUpEnabled;
    if (value() > stepMinimum_) on |= StepDownEnabled;
    return on;
}

// The rules are held by reference and must outlive the dialog.
SaveNumberDialog::SaveNumberDialog(Csavenumber& rules, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      start_(new MemoryNumberBox(rules.upDownMinimum(), rules.upDownMaximum(), this)),
      end_(new MemoryNumberBox(rules.upDownMinimum(), rules.upDownMaximum(), this)),
      trace_(new QCheckBox("Trace", this)),
      param_(new QCheckBox("Param", this)) {
    setWindowTitle(latin(rules.caption()));
    auto* startLabel = new QLabel("Start number", this);
    auto* endLabel = new QLabel("End number", this);
    startLabel->setBuddy(start_);
    endLabel->setBuddy(end_);
    start_->setObjectName("edit1126");
    end_->setObjectName("edit1015");
    start_->setAccessibleName("Start number");
    end_->setAccessibleName("End number");
    trace_->setAccessibleName("Trace");
    param_->setAccessibleName("Param");
    start_->setValue(Csavenumber::numberOf(rules.startText()));
    end_->setValue(Csavenumber::numberOf(rules.endText()));
    trace_->setChecked(rules.traceChecked());
    param_->setChecked(rules.paramChecked());

    auto* grid = new QGridLayout;
    grid->addWidget(startLabel, 0, 0);
    // Without its label (a load) the number stands alone in the middle.
    if (rules.endNumberShown())
        grid->addWidget(start_, 0, 1);
    else
        grid->addWidget(start_, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(end_, 1, 1);
    auto* parts = new QHBoxLayout;
    parts->addWidget(trace_);
    parts->addWidget(param_);
    parts->addStretch(1);
    grid->addLayout(parts, 2, 0, 1, 2);
    // Hidden fields still exist and accept still reads them, so a hidden end number is handed back
    // with the value set above.
    startLabel->setVisible(rules.endNumberShown());
    endLabel->setVisible(rules.endNumberShown());
    end_->setVisible(rules.endNumberShown());
    trace_->setVisible(rules.partsShown());
    param_->setVisible(rules.partsShown());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // As wide as its 187 dialog units in every mode: a load shows one number
    // only, and its caption would not fit a window shrunk to it.
    const QMargins m = layout->contentsMargins();
    // A horizontal dialog unit is a quarter of the average character width. Multiplying first
    // keeps the precision: 7 pixels give 1309 / 4 = 327, while 7 / 4 first would give 187.
    const int width = fontMetrics().averageCharWidth() * kWidthDialogUnits / 4;
    // A spacer without height holds the width. The margins are taken off because the layout adds
    // them around it.
    layout->addItem(new QSpacerItem(width - m.left() - m.right(), 0, QSizePolicy::Fixed,
                                    QSizePolicy::Minimum));
    // The window is held at the layout's size hint, so the spacer above is what keeps it wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    start_->setFocus();
    start_->selectAll();
}

void SaveNumberDialog::accept() {
    // The rules must have the fields before confirm and question, which judge what the rules hold.
    rules_.setStartText(start_->cleanText().toStdString());
    rules_.setEndText(end_->cleanText().toStdString());
    rules_.checkTrace(trace_->isChecked());
    rules_.checkParam(param_->isChecked());
    if (const std::optional<std::string> refused = rules_.confirm()) {
        // Kept even when the box is switched off, so the reason can still be read through
        // refusal().
        refusal_ = latin(*refused);
        if (showsRefusal_) showMessageBox(this, *refused, "", MessageIcon::Warning);
        start_->setFocus();
        return;
    }
    if (const std::optional<std::string> question = rules_.question()) {
        // No by default: a second Enter erases nothing.
        QMessageBox box(QMessageBox::Question, windowTitle(), latin(*question),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        // Escape counts as No here, and the dialog stays open with the numbers as typed.
        if (box.exec() != QMessageBox::Yes) {
            start_->setFocus();
            return;
        }
    }
    QDialog::accept();
}

bool QtDialogs::saveNumber(Csavenumber& rules) {
    SaveNumberDialog dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
