/*
 * Shows the upper and the lower limit line side by side and carries their data both ways:
 * showRules() puts the rules into the widgets, takeEntries() puts the widgets' text back unparsed.
 * OK, Import and Export each call takeEntries() before the rules act, so these work on what is on
 * screen, and what they refuse goes through tell(). The radio buttons of a side decide, through
 * followSources(), which of its widgets are enabled. The widgets of both sides sit in sides_,
 * upper first, and have to be built before showRules() runs.
 */
#include "desktop/limit_lines_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/program_text.h"
#include "desktop/qt_seams.h"

namespace rfv {

namespace {

// A cell that never got an item has a null pointer here and counts as empty text.
std::string text(const QTableWidget& t, int row, int column) {
    const QTableWidgetItem* item = t.item(row, column);
    return item ? item->text().toStdString() : std::string{};
}

QString sideTitle(LimitSide s) {
    return s == LimitSide::Upper ? "Upper line" : "Lower line";
}

const std::vector<FileFilter> kLimitFilters{{"CSV file (*.csv)", "*.csv"},
                                            {"JSON file (*.json)", "*.json"}};

}  // namespace

LimitPointTable::LimitPointTable(QWidget* parent) : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({"Frequency", "Level (dBm)"});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to the next control; the arrows move within the table.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
}

// insertRow creates no items and editItem needs one, so both cells are filled first. The focus is
// moved because the Add Point button may hold it after a click; typing then goes straight into the
// new frequency.
void LimitPointTable::addRow() {
    const int row = rowCount();
    insertRow(row);
    for (int c = 0; c < 2; ++c) setItem(row, c, new QTableWidgetItem);
    setCurrentCell(row, 0);
    setFocus();
    editItem(item(row, 0));
}

void LimitPointTable::removeCurrentRow() {
    const int row = currentRow();
    if (row < 0) return;
    removeRow(row);
    // The row that moved up becomes current, so Delete can be pressed again: of 4 rows, removing
    // row 1 leaves row 1 current, removing row 3 gives min(3, 2) = 2.
    if (rowCount() > 0) setCurrentCell(std::min(row, rowCount() - 1), currentColumn());
}

// Only the bare keys are taken; with Shift, Ctrl or another modifier they go on to QTableWidget
// like the rest.
void LimitPointTable::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) return addRow();
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        return removeCurrentRow();
    QTableWidget::keyPressEvent(event);
}

LimitLinesWindow::LimitLinesWindow(LimitLinesDialog& rules, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      linear_(new QRadioButton("Linear in frequency", this)),
      log_(new QRadioButton("Linear in log frequency", this)),
      import_(new QPushButton("Import...", this)),
      export_(new QPushButton("Export...", this)),
      chooser_([this](const FileChooserRequest& request, bool save) {
          return chooseFile(this, request, save);
      }) {
    setWindowTitle("Limit Lines");
    auto* sidesRow = new QHBoxLayout;
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        buildSide(s);
        sidesRow->addWidget(sides_[index(s)].box);
    }

    auto* interpolation = new QGroupBox("Interpolation", this);
    auto* howGroup = new QButtonGroup(interpolation);
    auto* howRow = new QHBoxLayout(interpolation);
    for (QRadioButton* r : {linear_, log_}) {
        r->setAccessibleName(r->text());
        howGroup->addButton(r);
        howRow->addWidget(r);
    }
    howRow->addStretch(1);

    import_->setAccessibleName("Import");
    export_->setAccessibleName("Export");
    // Push buttons in a dialog are auto default, so Enter would press one of these when it has the
    // focus; switched off, Enter stays with OK.
    import_->setAutoDefault(false);
    export_->setAutoDefault(false);
    connect(import_, &QPushButton::clicked, this, &LimitLinesWindow::onImport);
    connect(export_, &QPushButton::clicked, this, &LimitLinesWindow::onExport);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The files on the left, apart from what closes the dialog.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(import_);
    bottom->addWidget(export_);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sidesRow);
    layout->addWidget(interpolation);
    layout->addLayout(bottom);
    showRules();
    keepCaptionRoom(*this);
    // The upper line's checked source takes the keys first.
    const SideWidgets& first = sides_[0];
    for (QRadioButton* r : {first.none, first.table, first.trace})
        if (r->isChecked()) r->setFocus();
}

void LimitLinesWindow::buildSide(LimitSide s) {
    SideWidgets& w = sides_[index(s)];
    const QString title = sideTitle(s);
    w.box = new QGroupBox(title, this);
    w.box->setAccessibleName(title);
    w.none = new QRadioButton("No line", w.box);
    w.table = new QRadioButton("Table of points", w.box);
    w.trace = new QRadioButton("Stored trace", w.box);
    auto* group = new QButtonGroup(w.box);
    // Each side has its own group, so the two choices are independent. A change of source emits
    // toggled twice, from the button going off and from the one going on; followSources() sets the
    // states afresh each time, so running it twice does no harm.
    for (QRadioButton* r : {w.none, w.table, w.trace}) {
        r->setAccessibleName(r->text());
        group->addButton(r);
        connect(r, &QRadioButton::toggled, this, [this] { followSources(); });
    }
    w.points = new LimitPointTable(w.box);
    w.points->setAccessibleName(title + " points");
    w.points->setAccessibleDescription(
        "Frequency (Hz, with k, M or G) and level in dBm of each "
        "point; Insert adds a point, Delete removes one");
    w.add = new QPushButton("Add Point", w.box);
    w.remove = new QPushButton("Remove Point", w.box);
    for (QPushButton* b : {w.add, w.remove}) {
        b->setAccessibleName(b->text());
        b->setAutoDefault(false);
    }
    connect(w.add, &QPushButton::clicked, w.points, &LimitPointTable::addRow);
    connect(w.remove, &QPushButton::clicked, w.points, &LimitPointTable::removeCurrentRow);
    w.traceList = new QComboBox(w.box);
    // Index 0 is trace 1; showRules() and takeEntries() convert by one each way.
    for (int k = 1; k <= kStoredTraces; ++k) w.traceList->addItem(QString("Trace %1").arg(k));
    w.traceList->setAccessibleName("Trace");
    w.offset = new QLineEdit(w.box);
    w.offset->setAccessibleName("Offset (dB)");

    auto* rows = new QHBoxLayout;
    rows->addWidget(w.add);
    rows->addWidget(w.remove);
    rows->addStretch(1);
    auto* traceForm = new QFormLayout;
    traceForm->addRow("Trace:", w.traceList);
    traceForm->addRow("Offset (dB):", w.offset);
    auto* layout = new QVBoxLayout(w.box);
    layout->addWidget(w.none);
    layout->addWidget(w.table);
    layout->addWidget(w.points);
    layout->addLayout(rows);
    layout->addWidget(w.trace);
    layout->addLayout(traceForm);
}

void LimitLinesWindow::showRules() {
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LimitLinesDialog::Side& r = rules_.side(s);
        SideWidgets& w = sides_[index(s)];
        // The checked button of an exclusive group ignores setChecked(false), so the switch is
        // made by the call that passes true: going from no line to a table, the first call does
        // nothing and the second unchecks "No line".
        w.none->setChecked(r.source == LineSource::None);
        w.table->setChecked(r.source == LineSource::Table);
        w.trace->setChecked(r.source == LineSource::Trace);
        // The old rows go first, since this also runs after an import.
        w.points->setRowCount(0);
        for (const LimitLinesDialog::Row& row : r.rows) {
            const int n = w.points->rowCount();
            w.points->insertRow(n);
            w.points->setItem(n, 0, new QTableWidgetItem(programText(row.frequency)));
            w.points->setItem(n, 1, new QTableWidgetItem(programText(row.level)));
        }
        if (w.points->rowCount() > 0) w.points->setCurrentCell(0, 0);
        // The rules count traces from 1, the list from 0. A number out of range shows the nearest
        // trace: 0 becomes 1 and so index 0.
        w.traceList->setCurrentIndex(std::clamp(r.trace, 1, kStoredTraces) - 1);
        w.offset->setText(programText(r.offset));
    }
    linear_->setChecked(rules_.interpolation() == Interpolation::Linear);
    log_->setChecked(rules_.interpolation() == Interpolation::LogFrequency);
    // toggled comes only on a change, so the enabled states are set here whatever was checked
    // before.
    followSources();
}

void LimitLinesWindow::followSources() {
    for (SideWidgets& w : sides_) {
        if (!w.points) continue;  // still being built
        const bool table = w.table->isChecked();
        const bool trace = w.trace->isChecked();
        w.points->setEnabled(table);
        w.add->setEnabled(table);
        w.remove->setEnabled(table);
        w.traceList->setEnabled(trace);
        w.offset->setEnabled(trace);
    }
}

// Points, trace and offset are taken whichever source is checked, so switching a line off does not
// drop them from the rules. The writes go through the reference from side() and take effect at
// once, not only after confirm().
void LimitLinesWindow::takeEntries() {
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const SideWidgets& w = sides_[index(s)];
        LimitLinesDialog::Side& r = rules_.side(s);
        r.source = w.table->isChecked()   ? LineSource::Table
                   : w.trace->isChecked() ? LineSource::Trace
                                          : LineSource::None;
        // Without this the rows would be added behind those of the last call.
        r.rows.clear();
        for (int row = 0; row < w.points->rowCount(); ++row)
            r.rows.push_back({text(*w.points, row, 0), text(*w.points, row, 1)});
        r.trace = w.traceList->currentIndex() + 1;
        r.offset = w.offset->text().toStdString();
    }
    rules_.setInterpolation(log_->isChecked() ? Interpolation::LogFrequency
                                              : Interpolation::Linear);
}

void LimitLinesWindow::tell(const std::string& text, const char* caption) {
    message_ = programText(text);
    if (showsMessages_) showMessageBox(this, text, caption, MessageIcon::Warning);
}

void LimitLinesWindow::accept() {
    takeEntries();
    if (const std::optional<std::string> refused = rules_.confirm()) {
        tell(*refused, "");
        return;
    }
    // Called by its class name, since a plain accept() would start this method again.
    QDialog::accept();
}

void LimitLinesWindow::onImport() {
    FileChooserRequest request;
    // The first filter takes both kinds of file at once; the single ones follow.
    request.filters = {{"Limit lines (*.csv;*.json)", "*.csv;*.json"}};
    request.filters.insert(request.filters.end(), kLimitFilters.begin(), kLimitFilters.end());
    request.defaultExtension = "csv";
    request.confirmOverwrite = false;
    const std::optional<std::string> path = chooser_(request, false);
    if (!path) return;
    // showRules() rebuilds the widgets from the rules, so what was typed has to be there before
    // the import, or it would be lost wherever the import leaves the rules alone.
    takeEntries();
    if (const std::optional<std::string> refused = rules_.importFile(*path)) {
        tell(*refused, "Read error");
        return;
    }
    showRules();
}

void LimitLinesWindow::onExport() {
    FileChooserRequest request;
    request.filters = kLimitFilters;
    request.defaultExtension = "csv";
    request.initialName = "limits.csv";
    const std::optional<std::string> path = chooser_(request, true);
    if (!path) return;
    // Taken without confirm(), so the export starts from the entries on screen, not from the last
    // ones accepted with OK.
    takeEntries();
    if (const std::optional<std::string> refused = rules_.exportFile(*path))
        tell(*refused, "Write error");
}

// Import and Export write to the rules while the window is open, so false does not mean they are
// as before; true means confirm() gave no message.
bool QtDialogs::limitLines(LimitLinesDialog& rules) {
    LimitLinesWindow dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
