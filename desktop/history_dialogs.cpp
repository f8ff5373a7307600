/*
 * Puts four rules objects on screen as modal forms with OK and Cancel. Each form keeps a reference
 * to its rules, fills its widgets from them in the constructor and, in accept(), writes the
 * entries back before asking confirm(), whose answer goes through acceptUnless to close the form
 * or keep it open. The follow box and the range sliders write to their rules at every change,
 * because the enabled edits and the shown times are read back from there.
 */
#include "desktop/history_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "desktop/program_text.h"
#include "desktop/qt_seams.h"
#include "desktop/replay_window.h"

namespace rfv {

namespace {

std::string text(const QLineEdit* e) {
    return e->text().toStdString();
}

// An edit with its caption: the caption names it for a screen reader too.
QLineEdit* captionedEdit(QFormLayout* form, const QString& caption, const std::string& value,
                         QWidget* parent) {
    auto* edit = new QLineEdit(programText(value), parent);
    QString name = caption;
    if (name.endsWith(':')) name.chop(1);
    edit->setAccessibleName(name);
    form->addRow(caption, edit);
    return edit;
}

// The palette from bottom to top, as the waterfall colours its levels.
QPixmap palettePreview(Palette p, QSize size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    // The preview lies on its side: position 0 is the left edge, position 1 the right.
    QLinearGradient g(0, 0, size.width(), 0);
    // A colour holds red in its lowest byte, then green, then blue: 0xFF8000 gives red 0, green
    // 128, blue 255.
    for (const PaletteStop& s : paletteStops(p))
        g.setColorAt(s.position, QColor(int(s.colour & 0xFF), int((s.colour >> 8) & 0xFF),
                                        int((s.colour >> 16) & 0xFF)));
    painter.fillRect(pixmap.rect(), g);
    return pixmap;
}

}  // namespace

// No value in refused means the rules agree. A refusal is stored even when no box is shown, and
// the focus moves only after the box, so that it ends up in the given widget.
void RulesDialog::acceptUnless(const std::optional<std::string>& refused, QWidget* focus) {
    if (!refused) {
        // Named with its class: a plain accept() would call the form's override again and never
        // end.
        QDialog::accept();
        return;
    }
    refusal_ = programText(*refused);
    if (showsRefusal_) showMessageBox(this, *refused, "", MessageIcon::Warning);
    if (focus) focus->setFocus();
}

void RulesDialog::finish(QLayout* content) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // accept is virtual, so OK reaches the form's own accept() and not directly the one in QDialog
    // that closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addWidget(buttons);
    keepCaptionRoom(*this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

AverageCountForm::AverageCountForm(AverageCountDialog& rules, QWidget* parent)
    : RulesDialog(parent), rules_(rules) {
    setWindowTitle(programText(AverageCountDialog::caption()));
    auto* form = new QFormLayout;
    count_ = captionedEdit(form, programText(AverageCountDialog::prompt()), rules.text(), this);
    finish(form);
    count_->selectAll();
}

void AverageCountForm::accept() {
    rules_.setText(text(count_));
    acceptUnless(rules_.confirm(), count_);
}

WaterfallSettingsForm::WaterfallSettingsForm(WaterfallSettingsDialog& rules, QWidget* parent)
    : RulesDialog(parent), rules_(rules) {
    setWindowTitle(programText(WaterfallSettingsDialog::caption()));
    auto* form = new QFormLayout;
    rows_ = captionedEdit(form, "Rows kept (100 to 5000):", rules.rowsText(), this);

    auto* range = new QGroupBox("Colour range", this);
    auto* rangeForm = new QFormLayout(range);
    follow_ = new QCheckBox("Follow the reference level and scale", range);
    follow_->setAccessibleName(follow_->text());
    follow_->setChecked(rules.followChecked());
    rangeForm->addRow(follow_);
    top_ = captionedEdit(rangeForm, "Top level:", rules.topText(), range);
    bottom_ = captionedEdit(rangeForm, "Bottom level:", rules.bottomText(), range);
    // The rules decide whether the edits are open, so the tick goes to them first and the answer
    // is read back.
    auto enableEdits = [this] {
        rules_.checkFollow(follow_->isChecked());
        top_->setEnabled(rules_.manualEditsEnabled());
        bottom_->setEnabled(rules_.manualEditsEnabled());
    };
    connect(follow_, &QCheckBox::toggled, this, enableEdits);
    // setChecked above ran before the connection, so the first state has to be set by hand.
    enableEdits();
    form->addRow(range);

    palette_ = new QComboBox(this);
    for (const std::string& name : WaterfallSettingsDialog::paletteNames())
        palette_->addItem(programText(name));
    palette_->setCurrentIndex(rules.paletteSelected());
    preview_ = new QLabel(this);
    preview_->setAccessibleName("Palette preview");
    auto* paletteRow = new QHBoxLayout;
    paletteRow->addWidget(palette_);
    paletteRow->addWidget(preview_, 1);
    auto* paletteCaption = new QLabel("Palette:", this);
    paletteCaption->setBuddy(palette_);
    form->addRow(paletteCaption, paletteRow);
    connect(palette_, &QComboBox::currentIndexChanged, this, &WaterfallSettingsForm::showPalette);
    // The index was set before the connection too, so nothing has drawn the first preview yet.
    showPalette(palette_->currentIndex());
    finish(form);
    rows_->selectAll();
}

// An empty list reports index -1, which the clamp turns into palette 0. The height follows the
// list but stays at 8 or more: a size hint of 26 gives 20, one of 10 gives 8 instead of 4.
void WaterfallSettingsForm::showPalette(int index) {
    const int height = palette_->sizeHint().height() - 6;
    preview_->setPixmap(palettePreview(static_cast<Palette>(std::clamp(index, 0, kPalettes - 1)),
                                       QSize(120, std::max(8, height))));
}

void WaterfallSettingsForm::accept() {
    rules_.setRowsText(text(rows_));
    rules_.checkFollow(follow_->isChecked());
    rules_.setTopText(text(top_));
    rules_.setBottomText(text(bottom_));
    rules_.selectPalette(palette_->currentIndex());
    acceptUnless(rules_.confirm(), rows_);
}

StoreHoldForm::StoreHoldForm(StoreHoldDialog& rules, QWidget* parent)
    : RulesDialog(parent), rules_(rules) {
    setWindowTitle(programText(StoreHoldDialog::caption()));
    auto* box = new QGroupBox("Hold", this);
    auto* radios = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    // HoldKind is used as an index from 0 to kHoldKinds - 1, here and in holdButton(), so its
    // values have to stay without gaps.
    for (int k = 0; k < kHoldKinds; ++k) {
        const auto kind = static_cast<HoldKind>(k);
        auto* r = new QRadioButton(programText(StoreHoldDialog::holdText(kind)), box);
        r->setAccessibleName(r->text());
        r->setEnabled(rules.holdEnabled(kind));
        r->setChecked(rules.checkedHold() == kind);
        group->addButton(r);
        radios->addWidget(r);
        holds_[std::size_t(k)] = r;
    }
    trace_ = new QComboBox(this);
    for (int t = 1; t <= 10; ++t) trace_->addItem(QString("Trace %1").arg(t));
    // The list counts from 0 and trace() is used the same way: 0 selects "Trace 1" and 9 selects
    // "Trace 10".
    trace_->setCurrentIndex(rules.trace());
    auto* form = new QFormLayout;
    form->addRow(box);
    auto* caption = new QLabel("Into:", this);
    caption->setBuddy(trace_);
    form->addRow(caption, trace_);
    finish(form);
}

void StoreHoldForm::accept() {
    // The buttons exclude one another, so at most one hold is passed; with none checked the rules
    // keep the hold they had.
    for (int k = 0; k < kHoldKinds; ++k)
        if (holds_[std::size_t(k)]->isChecked()) rules_.checkHold(static_cast<HoldKind>(k));
    rules_.selectTrace(trace_->currentIndex());
    acceptUnless(rules_.confirm(), trace_);
}

ExportRangeForm::ExportRangeForm(ExportRangeDialog& rules, QWidget* parent)
    : RulesDialog(parent), rules_(rules) {
    setWindowTitle(programText(ExportRangeDialog::caption()));
    // Taking at least 1 keeps the unsigned count from wrapping: 0 sweeps and 1 sweep both give
    // last = 0, 240 sweeps give 239.
    const int last = int(std::max<std::size_t>(rules.count(), 1) - 1);
    auto slider = [this, last](const QString& name, std::size_t value) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setAccessibleName(name);
        s->setRange(0, last);
        // About a twentieth of the range a page: 239 / 20 = 11, but 1 for short ranges such as 9 /
        // 20 = 0.
        s->setPageStep(std::max(1, last / 20));
        s->setValue(int(value));
        s->setMinimumWidth(320);
        return s;
    };
    from_ = slider("From", rules.first());
    to_ = slider("To", rules.last());
    fromTime_ = new QLabel(this);
    toTime_ = new QLabel(this);
    count_ = new QLabel(this);
    auto* form = new QFormLayout;
    const std::pair<const char*, QSlider*> ends[] = {{"From:", from_}, {"To:", to_}};
    for (const auto& [caption, s] : ends) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(s);
        form->addRow(label, s);
        form->addRow("", s == from_ ? fromTime_ : toTime_);
    }
    form->addRow("", count_);
    auto* box = new QGroupBox("Format", this);
    auto* radios = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    csv_ = new QRadioButton(programText(ExportRangeDialog::formatText(ExportFormat::Csv)), box);
    rtlPower_ =
        new QRadioButton(programText(ExportRangeDialog::formatText(ExportFormat::RtlPower)), box);
    for (QRadioButton* r : {csv_, rtlPower_}) {
        r->setAccessibleName(r->text());
        group->addButton(r);
        radios->addWidget(r);
    }
    formatButton(rules.format())->setChecked(true);
    form->addRow(box);
    // Connected only after the sliders have their values and the labels exist, since showRange()
    // writes to all three labels. The call below fills them for the first time.
    for (QSlider* s : {from_, to_})
        connect(s, &QSlider::valueChanged, this, [this] { showRange(); });
    showRange();
    finish(form);
}

void ExportRangeForm::showRange() {
    rules_.setFirst(std::size_t(from_->value()));
    rules_.setLast(std::size_t(to_->value()));
    fromTime_->setText(programText(rules_.firstText()));
    toTime_->setText(programText(rules_.lastText()));
    // Both ends count: 10 to 19 is 10 sweeps and 5 to 5 is 1. Crossed sliders give 0, tested first
    // because the unsigned difference would wrap.
    const long long n = rules_.last() >= rules_.first()
                            ? static_cast<long long>(rules_.last() - rules_.first()) + 1
                            : 0;
    count_->setText(n == 1 ? QString("1 sweep") : QString("%1 sweeps").arg(n));
    for (QLabel* l : {fromTime_, toTime_, count_}) l->setAccessibleName(l->text());
}

void ExportRangeForm::accept() {
    showRange();
    rules_.chooseFormat(rtlPower_->isChecked() ? ExportFormat::RtlPower : ExportFormat::Csv);
    acceptUnless(rules_.confirm(), to_);
}

namespace {
// Export Range stands over the replay window it was asked from.
QWidget* replayOr(QWidget* parent) {
    // The search goes through all descendants and takes the first visible replay window; with
    // none, or without a parent, the given parent is used.
    if (parent)
        for (auto* r : parent->findChildren<ReplayWindow*>())
            if (r->isVisible()) return r;
    return parent;
}
}  // namespace

// The form lives on the stack and exec() blocks until it closes, so the form never outlives the
// rules it refers to. Escape and Cancel both give false; the other three methods work the same
// way.
bool QtDialogs::averageCount(AverageCountDialog& rules) {
    AverageCountForm d(rules, parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtDialogs::waterfallSettings(WaterfallSettingsDialog& rules) {
    WaterfallSettingsForm d(rules, parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtDialogs::storeHold(StoreHoldDialog& rules) {
    StoreHoldForm d(rules, parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtDialogs::exportRange(ExportRangeDialog& rules) {
    ExportRangeForm d(rules, replayOr(parent_));
    return d.exec() == QDialog::Accepted;
}

}  // namespace rfv
